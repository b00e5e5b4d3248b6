// Reports as SARIF results.
#include "report/sarif_sink.h"

#include <cstring>

namespace pp {

namespace {

// Copies as much of `text` as fits into `into`; returns the length copied.
template <std::size_t N>
std::size_t copy_text(std::string_view text, std::array<char, N>& into) {
    // A longer text is cut at N bytes and no terminator is added, so the returned length is the
    // only mark of where the copy ends.
    const std::size_t n = text.size() < N ? text.size() : N;
    std::memcpy(into.data(), text.data(), n);
    return n;
}

}  // namespace

SarifSink::SarifSink(std::ostream& out, std::string_view version) : json_(out) {
    version_length_ = copy_text(version, version_);
}

void SarifSink::set_input(std::string_view path) {
    input_length_ = copy_text(path, input_);
}

// Writes the head of the document, up to the open results array, once. Both report() and finish()
// call it, so a run without reports still gets a complete document.
void SarifSink::start() {
    if (started_) return;
    started_ = true;
    json_.raw(
        "{\"version\": \"2.1.0\", \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\", "
        "\"runs\": [{\"results\": [");
}

void SarifSink::physical_location(const ReportPlace& place) {
    json_.raw("\"physicalLocation\": {\"artifactLocation\": {\"uri\": ");
    json_.uri(place.file);
    json_.raw("}, \"region\": {\"startLine\": ");
    json_.number(place.line > 0 ? place.line : 1);
    if (place.column > 0) {
        json_.raw(", \"startColumn\": ");
        json_.number(place.column);
    }
    json_.raw("}}");
}

void SarifSink::related_location(const ReportPlace& place, std::string_view text) {
    json_.raw("{");
    if (!place.file.empty()) {
        physical_location(place);
        json_.raw(", ");
    }
    json_.raw("\"message\": {\"text\": ");
    json_.string(text);
    json_.raw("}}");
}

// Gives the rule's position in rules_, adding it at first sight. Entries are never moved or
// removed, so an index already written stays right when finish() lists the rules in the same
// order. The result is -1 for an empty rule, for a new one once the table is full, and for one
// over the capacity, which would never match its own cut copy.
int SarifSink::rule_index(std::string_view rule) {
    if (rule.empty() || rule.size() > RULE_ID_CAPACITY) return -1;
    for (int i = 0; i < rule_count_; ++i)
        if (std::string_view(rules_[i].data(), rule_lengths_[i]) == rule) return i;
    if (rule_count_ == SARIF_RULE_CAPACITY) return -1;
    rule_lengths_[rule_count_] = copy_text(rule, rules_[rule_count_]);
    return rule_count_++;
}

void SarifSink::report(const Report& report) {
    if (finished_) return;
    // Noted before the limit is checked, so that a fatal report that is itself left out still
    // marks the run as unsuccessful.
    if (report.severity == "fatal error") fatal_ = true;
    if (results_ == SARIF_RESULT_LIMIT) {
        ++left_out_;
        return;
    }
    start();
    json_.raw(results_ > 0 ? ",\n" : "\n");
    ++results_;
    json_.raw("{");
    if (!report.rule.empty()) {
        json_.raw("\"ruleId\": ");
        json_.string(report.rule);
        const int index = rule_index(report.rule);
        // A rule without an index is still named by its ruleId; only the link into the rules array
        // is missing.
        if (index >= 0) {
            json_.raw(", \"ruleIndex\": ");
            json_.number(index);
        }
        json_.raw(", ");
    }
    json_.raw("\"level\": ");
    // SARIF has no level for a fatal error, so it goes out as "error"; finish() tells the
    // difference through executionSuccessful.
    json_.raw(report.severity == "warning" ? "\"warning\"" : "\"error\"");
    json_.raw(", \"message\": {\"text\": ");
    json_.string(report.text);
    json_.raw("}, \"locations\": [");
    if (!report.place.file.empty()) {
        json_.raw("{");
        physical_location(report.place);
        json_.raw("}");
    } else if (input_length_ > 0) {
        json_.raw("{");
        physical_location({std::string_view(input_.data(), input_length_), 1, 0});
        json_.raw("}");
    }
    json_.raw("]");
    if (!report.included_from.empty() || !report.notes.empty()) {
        json_.raw(", \"relatedLocations\": [");
        // Shared by both loops, so that the comma is right whichever list is empty: with no
        // includes and two notes, only the second note gets one.
        bool first = true;
        for (const ReportPlace& include : report.included_from) {
            json_.raw(first ? "" : ", ");
            first = false;
            related_location(include, "included here");
        }
        for (const ReportNote& note : report.notes) {
            json_.raw(first ? "" : ", ");
            first = false;
            related_location(note.place, note.text);
        }
        json_.raw("]");
    }
    json_.raw("}");
    json_.flush();
}

void SarifSink::finish() {
    if (finished_) return;
    start();
    finished_ = true;
    json_.raw(results_ > 0 ? "\n],\n" : "],\n");
    json_.raw("\"tool\": {\"driver\": {\"name\": \"preprocessor\", \"version\": ");
    json_.string({version_.data(), version_length_});
    json_.raw(", \"rules\": [");
    // The rules come after the results because the table is complete only once the last report has
    // been written.
    for (int i = 0; i < rule_count_; ++i) {
        json_.raw(i > 0 ? ", {\"id\": " : "{\"id\": ");
        json_.string({rules_[i].data(), rule_lengths_[i]});
        json_.raw("}");
    }
    json_.raw("]}},\n\"invocations\": [{\"executionSuccessful\": ");
    // Ordinary errors leave this true; only a fatal report makes it false.
    json_.raw(fatal_ ? "false" : "true");
    if (left_out_ > 0) {
        json_.raw(
            ", \"toolExecutionNotifications\": [{\"level\": \"warning\", \"message\": "
            "{\"text\": \"");
        json_.number(left_out_);
        json_.raw(" further results were left out: a run holds at most ");
        json_.number(SARIF_RESULT_LIMIT);
        json_.raw(".\"}}]");
    }
    // Closes, in order, the invocation, the invocations array, the run, the runs array and the
    // document.
    json_.raw("}]}]}\n");
    json_.flush();
}

}  // namespace pp
