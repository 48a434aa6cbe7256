#pragma once
// What a double click in the text pane takes from the caret's line and how
// it reads it: the word (or bracketed reference) around the caret, a
// "name::line&column" jump suffix, and the forms a link takes against the
// base of relative links. Pure functions over Shift-JIS bytes: the pane's
// model (text_pane_caret_open.cpp) feeds them and acts on the result.

#include <optional>
#include <string>
#include <string_view>

namespace textview::caret {

// Longest word taken (bytes, exclusive) and the line buffer's size.
inline constexpr std::size_t kWordLimit = 300;
inline constexpr std::size_t kLineBuffer = 2000;

// The byte index that `chars` character positions reach in `line` (a
// double-byte character is one position), at most the line's size.
std::size_t byteOfPosition(std::string_view line, long chars);

struct TakenWord {
    std::size_t start = 0;  // byte index of the word's first byte in the line
    std::size_t end = 0;    // byte index just past its end
    char closing = ' ';     // the delimiter that ends it: ' ', '"' or ']'
};

// The word around byte column `caret` of `line`: bounded by blanks, double
// quotes and control bytes (two blanks in a row when asciiFixed), or by the
// nearest "[" before the caret and its "]". Bytes of double-byte characters
// never count as delimiters. None when the word would be empty or 300
// bytes or longer.
std::optional<TakenWord> takeWord(std::string_view line, std::size_t caret, bool asciiFixed);

struct LineJump {
    std::string name;  // the word before "::"
    std::string tail;  // the text after "::"
    int line = 0;
    int column = 0;
};

// A word "name::line" or "name::line&column" (longer than 10 bytes, at
// most 9 bytes after "::"); none for any other word.
std::optional<LineJump> splitLineJump(std::string_view word);

enum class LinkAction { Default, Search, Address, List, SecondList };

struct Link {
    LinkAction action = LinkAction::Default;
    std::string target;       // the address or path to open
    bool anchorSearch = false;  // target is the "<name>" search text
};

struct LinkBase {
    std::string text;  // the folder or page links are relative to
    bool web = false;  // a web base ("/" separators) rather than a local one
};

// What the system fetched pages are kept as (prog_dir + "\TMP\") and the
// newest history entry, both of which a rooted link may stand on.
struct LinkContext {
    std::string fetchedBase;
    std::string newestHistory;
};

// The base cut to its folder with a separator at its end: a web base at
// its last "/" (never to 7 bytes or fewer), a local one at its last "\".
std::string webBaseFolder(std::string base);
std::string localBaseFolder(std::string base);

// The forms of the word: redirects, "%" list paths, anchors, addresses,
// drive, relative and rooted paths; `base` may be changed by a rooted link.
Link resolveLink(std::string word, LinkBase& base, const LinkContext& context);

}  // namespace textview::caret
