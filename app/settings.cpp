// Settings defaults, the dialogue's settings, and the check of a definition given before the input.
#include "app/settings.h"

#include "app/translator.h"
#include "base/capacities.h"
#include "lexer/token_reader.h"

namespace pp {

std::string build_std_defs_name() {
    return std::string(built_in_definitions_name().substr(0, OPEN_NAME_LENGTH));
}

Settings dialogue_settings(std::string_view input, std::string_view output,
                           std::string_view std_defs_name) {
    Settings s;
    s.input = input;
    s.output = output;
    s.std_defs = std_defs_name.substr(0, OPEN_NAME_LENGTH);
    s.quiet = true;
    return s;
}

std::size_t first_definition_without_room(const std::vector<Definition>& definitions) {
    int entries = 0;
    long positions = 0;
    MacroEngine::builtin_table_use(entries, positions);
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const Definition& d = definitions[i];
        positions += DefinitionTable::entry_positions(static_cast<long>(d.name.size()),
                                                      static_cast<long>(d.value.size()));
        if (++entries > DEF_ENTRY_CAPACITY || positions > DEF_POOL_CAPACITY) return i;
    }
    return definitions.size();
}

std::string parse_definition(std::string_view text, Definition& definition) {
    std::size_t equals = text.find('=');
    std::string_view name = text.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? "" : text.substr(equals + 1);
    // A define reads its name as one word token, of at most TOKEN_CAPACITY - 2 characters: the
    // token reader's word rule, on the byte values (a byte outside the character table is in no
    // word, as its code is not).
    auto code = [](char c) { return static_cast<Code>(static_cast<unsigned char>(c)); };
    bool word = !name.empty() && char_class(code(name[0])) == LETTER_CLASS;
    for (char c : name) word = word && is_word_char(code(c));
    if (!word)
        return "'" + std::string(name) +
               "' is not a name (a letter, then letters, digits, '.' or '_')";
    if (name.size() > static_cast<std::size_t>(TOKEN_CAPACITY - 2))
        return "the name '" + std::string(name) + "' is longer than " +
               std::to_string(TOKEN_CAPACITY - 2) + " characters";
    // The body of define(NAME,VALUE) ends at the parenthesis that closes the list.
    int depth = 0;
    for (char c : value) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) break;
    }
    if (depth != 0) return "the value of '" + std::string(name) + "' has an unbalanced parenthesis";
    if (value.size() > static_cast<std::size_t>(DEFINITION_CAPACITY - 1))
        return "the value of '" + std::string(name) + "' is longer than " +
               std::to_string(DEFINITION_CAPACITY - 1) + " characters";
    definition.name = name;
    definition.value = value;
    return {};
}

}  // namespace pp
