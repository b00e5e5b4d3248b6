// Reports as JSON objects.
#include "report/json_sink.h"

namespace pp {

void JsonSink::place(const ReportPlace& place) {
    json_.raw("{\"file\": ");
    json_.string(place.file);
    json_.raw(", \"line\": ");
    json_.number(place.line);
    // A column of 0 means it is not known, so the key is left out rather than written as 0.
    if (place.column > 0) {
        json_.raw(", \"column\": ");
        json_.number(place.column);
    }
    json_.raw("}");
}

// Writes the key even for a place with an empty file, as an empty array, so that reports and notes
// keep the same shape whether or not they name a place.
void JsonSink::locations(const ReportPlace& at) {
    json_.raw("\"locations\": [");
    if (!at.file.empty()) {
        json_.raw("{\"caret\": ");
        place(at);
        json_.raw("}");
    }
    json_.raw("]");
}

void JsonSink::report(const Report& report) {
    if (finished_) return;
    // The separator goes before a report, because whether another follows is not known yet: the
    // first opens the array, and each later one adds the comma its predecessor lacks.
    json_.raw(started_ ? ",\n" : "[\n");
    started_ = true;
    json_.raw("{\"kind\": ");
    json_.string(report.severity);
    json_.raw(", \"message\": ");
    json_.string(report.text);
    json_.raw(", \"rule\": ");
    json_.string(report.rule);
    json_.raw(", \"column-origin\": 1, ");
    locations(report.place);
    json_.raw(", \"included-from\": [");
    for (std::size_t i = 0; i < report.included_from.size(); ++i) {
        if (i > 0) json_.raw(", ");
        place(report.included_from[i]);
    }
    json_.raw("], \"children\": [");
    for (std::size_t i = 0; i < report.notes.size(); ++i) {
        const ReportNote& note = report.notes[i];
        json_.raw(i > 0 ? ", " : "");
        json_.raw("{\"kind\": \"note\", \"message\": ");
        json_.string(note.text);
        json_.raw(", ");
        locations(note.place);
        json_.raw("}");
    }
    json_.raw("]}");
    json_.flush();
}

void JsonSink::finish() {
    if (finished_) return;
    finished_ = true;
    // Without a report the opening bracket was never written, so both brackets go out here.
    json_.raw(started_ ? "\n]\n" : "[]\n");
    json_.flush();
}

}  // namespace pp
