/*
 * Finds what stands around a caret in a line of Shift-JIS text and turns it into something to open
 * or to search for. takeWord gives the bounds as byte indexes, using a mask of trail bytes so that
 * a second byte is not taken for a delimiter; splitLineJump and resolveLink work on a word already
 * cut out. resolveLink relies on a base that ends in a separator, the form webBaseFolder and
 * localBaseFolder return, and tries the link forms in a fixed order in which the first match wins.
 */
#include "textview/caret_word.h"

#include "platform/sjis.h"

#include <algorithm>
#include <vector>

namespace textview::caret {

namespace {

using platform::isLeadByte;
constexpr std::size_t npos = std::string_view::npos;

// Which bytes of the line are second bytes of a double-byte character.
std::vector<bool> trailBytes(std::string_view line) {
    std::vector<bool> trail(line.size(), false);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The trail byte is stepped over, so one in the lead byte range cannot start a character
        // of its own. The long vowel mark is 0x81 0x5B; without the mask its second byte would
        // pass for "[".
        if (isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) trail[++i] = true;
    }
    return trail;
}

bool isControl(char c) { return static_cast<unsigned char>(c) <= 31; }

// A start at or past the line's end gives npos, so callers may pass caret + 1 unchecked.
std::size_t firstOf(std::string_view line, const std::vector<bool>& trail, std::size_t from, char c) {
    for (std::size_t i = from; i < line.size(); ++i) {
        if (!trail[i] && line[i] == c) return i;
    }
    return npos;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not itself searched again.
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

bool startsWithEither(std::string_view s, std::string_view a, std::string_view b) { return s.starts_with(a) || s.starts_with(b); }

}  // namespace

std::size_t byteOfPosition(std::string_view line, long chars) {
    std::size_t i = 0;
    for (long n = 0; n < chars && i < line.size(); ++n) i += platform::charLength(line, i);
    return i;
}

// Scans back from the caret for the nearest stop, lets a nearer "[" take its place, then scans
// forward for the delimiter that fits the opening one. In "open [my file] now" with the caret at
// byte 7, the back scan stops at the blank at 4, the bracket at 5 is nearer, and the word runs
// from 6 to 13: "my file".
std::optional<TakenWord> takeWord(std::string_view line, std::size_t caret, bool asciiFixed) {
    const std::size_t n = line.size();
    if (n == 0) return std::nullopt;
    caret = std::min(caret, n);
    const std::vector<bool> trail = trailBytes(line);
    // With asciiFixed a blank stops the back scan just when another blank precedes it, so single
    // blanks stay inside the word.
    const auto stops = [&](std::size_t i) {
        if (trail[i]) return false;
        if (line[i] == '"' || isControl(line[i])) return true;
        return line[i] == ' ' && (!asciiFixed || (i > 0 && line[i - 1] == ' '));
    };
    // A caret at the line's end, or on a NUL, looks at the byte before it; the NUL would otherwise
    // count as a control byte and stop the scan at once.
    std::size_t from = std::min(caret, n - 1);
    if (line[from] == '\0' && from > 0) --from;
    std::size_t stop = npos;  // npos: the scan passed the line start
    for (std::size_t i = from + 1; i-- > 0;) {
        if (stops(i)) {
            stop = i;
            break;
        }
    }
    std::size_t bracket = npos;
    for (std::size_t i = 0; i < caret; ++i) {
        if (!trail[i] && line[i] == '[') bracket = i;
    }
    TakenWord word;
    std::size_t delimiter = stop;
    char opening = stop == npos ? ' ' : line[stop];
    if (bracket != npos && (stop == npos || bracket > stop)) {
        delimiter = bracket;
        opening = '[';
    }
    word.start = delimiter == npos ? 0 : delimiter + 1;
    // Four bytes of the form "@xx:" right before the delimiter are taken into the word, delimiter
    // included. "@" is 0x40 and can be a trail byte, hence the mask check; ":" lies below the
    // trail range.
    if (delimiter != npos && delimiter >= 4 && line[delimiter - 1] == ':' && line[delimiter - 4] == '@' &&
        !trail[delimiter - 4])
        word.start = delimiter - 4;
    word.closing = opening == '[' ? ']' : opening == '\t' ? ' ' : opening;
    // A caret on the delimiter itself puts the start past the caret, so nothing is taken unless
    // the "@" form moved the start back.
    if (word.start > caret) return std::nullopt;

    std::size_t end = firstOf(line, trail, caret, word.closing);
    const std::size_t tab = firstOf(line, trail, caret + 1, '\t');
    if (tab != npos && (end == npos || tab < end)) end = tab;
    // Discards the end found above, which may be a single blank: here the word runs on to a
    // control byte or to the first of two blanks.
    if (asciiFixed && word.closing == ' ') {
        end = npos;
        for (std::size_t i = caret; i < n && end == npos; ++i) {
            if (isControl(line[i]) || (line[i] == ' ' && i + 1 < n && line[i + 1] == ' ')) end = i;
        }
    }
    if (end == npos) end = firstOf(line, trail, caret, '\r');
    if (end == npos) end = firstOf(line, trail, caret, '\n');
    if (end == npos) end = n;
    word.end = end;
    if (word.end <= word.start || word.end - word.start >= kWordLimit) return std::nullopt;
    return word;
}

std::optional<LineJump> splitLineJump(std::string_view word) {
    if (word.size() <= 10) return std::nullopt;
    const std::size_t colon = word.rfind(':');
    if (colon == npos || colon < 2 || word[colon - 1] != ':' || word.size() - colon - 1 > 9) return std::nullopt;
    LineJump jump;
    jump.name = std::string(word.substr(0, colon - 1));
    jump.tail = std::string(word.substr(colon + 1));
    int* number = &jump.line;
    for (const char c : jump.tail) {
        if (c == '&') number = &jump.column;
        else if (c >= '0' && c <= '9') *number = *number * 10 + (c - '0');
    }
    return jump;
}

std::string webBaseFolder(std::string base) {
    const std::size_t slash = base.rfind('/');
    const std::size_t dot = base.rfind('.');
    if (slash != std::string::npos && slash > 7 && dot != std::string::npos && slash < dot) base.erase(slash);
    if (!base.ends_with('/')) base += '/';
    return base;
}

std::string localBaseFolder(std::string base) {
    // A 0x5C that is the second byte of a character is no separator.
    const auto endsInSeparator = [&] { return base.ends_with('\\') && platform::isCharStart(base, base.size() - 1); };
    if (endsInSeparator()) base.pop_back();
    const std::size_t slash = platform::findLastChar(base, '\\');
    // An index of 0 or 1 is part of the leading "\\" of a network path and must not be cut away.
    if (slash != std::string::npos && slash > 1) base.erase(slash);
    if (!base.empty() && !endsInSeparator()) base += '\\';
    return base;
}

// Branches that leave the action at Default just build a full path, which the end of the function
// turns into an address. A "../" link shortens base.text too, and the caller sees that change.
Link resolveLink(std::string word, LinkBase& base, const LinkContext& context) {
    const char sep = base.web ? '/' : '\\';
    const auto lastSep = [&](const std::string& s) { return base.web ? s.rfind('/') : platform::findLastChar(s, '\\'); };
    Link link;
    replaceAll(word, "https", "http");
    // Decoding comes before the "%" test below, since a target beginning with "%2F" would
    // otherwise be read as a list path.
    if (const std::size_t r = word.find("Redirect=", 1); word.size() > 10 && r != std::string::npos) {
        word.erase(0, r + 9);
        replaceAll(word, "%2F", "/");
        replaceAll(word, "%3F", "?");
        replaceAll(word, "%3D", "=");
        replaceAll(word, "%26", "&");
    }
    if (word.size() > 1 && word[0] == '%') {
        word.erase(0, 1);
        link.action = LinkAction::List;
    }
    if (const std::size_t h = word.find("http://", 1); h != std::string::npos && h <= 14) word.erase(0, h);
    bool forceLocal = false;
    // The rooted and bare-word branches respect the list mark; anchors, short words and full
    // addresses override it.
    const bool keepsList = link.action == LinkAction::List;
    if (word.size() > 1 && word[0] == '#') {
        link.action = LinkAction::Search;
        link.anchorSearch = true;
        word = "<" + word.substr(1, word.size() - 2) + ">";
    } else if (word.size() < 4) {
        // Words under 4 bytes end here, which lets the branches below read word[1] and word[2].
        link.action = LinkAction::Search;
    } else if (startsWithEither(word, "http", "ftp:")) {
        link.action = LinkAction::Address;
    } else if (word.starts_with("www.")) {
        word.insert(0, "http://");
        link.action = LinkAction::Address;
    } else if (word.starts_with("file:")) {
        if (base.web) {
            word.erase(0, 7);
            link.action = LinkAction::SecondList;
        } else {
            link.action = LinkAction::Address;
        }
    } else if (word[1] == ':' && (word[2] == '/' || word[2] == '\\')) {
        forceLocal = word[2] == '\\';
    } else if (startsWithEither(word, "../", "..\\")) {
        if (!base.text.empty()) base.text.pop_back();
        const std::size_t limit = base.text.starts_with("http") ? 7 : 1;
        while (startsWithEither(word, "../", "..\\")) {
            word.erase(0, 3);
            const std::size_t at = lastSep(base.text);
            if (at == std::string::npos || at <= 1) break;
            if (at > limit) base.text.erase(at);
        }
        word = base.text + sep + word;
    } else if (startsWithEither(word, "./", ".\\")) {
        word = base.text + word.substr(2);
    } else if (word[0] == '/' || word[0] == '\\') {
        if (base.text == context.fetchedBase) {
            if (!context.newestHistory.empty()) base.text = context.newestHistory;
            word = base.text + word;
            if (!keepsList) link.action = LinkAction::Address;
        } else {
            const std::size_t first = base.text.find(sep, 8);
            if (first != std::string::npos) base.text.erase(first);
            word = word.starts_with("\\\\") ? "\\" + word : base.text + word;
        }
    } else {
        const std::size_t dot = word.find('.');
        const std::size_t slash = word.find('/');
        const long slashAt = slash == std::string::npos ? -1 : static_cast<long>(slash);
        // With no slash slashAt is -1, so a dot at byte 1 or later makes a file name: "page.html"
        // goes onto the base, while "index" becomes a search.
        if (dot != std::string::npos && static_cast<long>(dot) > slashAt + 1) {
            word = base.text + word;
        } else if (word.find('/', 1) == std::string::npos) {
            if (!keepsList) link.action = LinkAction::Search;
        } else {
            if (base.text == context.fetchedBase && !context.newestHistory.empty()) base.text = context.newestHistory;
            word = base.text + word;
            if (!keepsList) link.action = LinkAction::Address;
        }
    }
    if (link.action == LinkAction::Default) {
        link.action = LinkAction::Address;
        if (!word.starts_with("http") && (!base.web || forceLocal)) {
            for (std::size_t i = 0; i < word.size(); i += platform::charLength(word, i)) {
                if (word[i] == '\\') word[i] = '/';
            }
            word.insert(0, "file://");
        }
    }
    link.target = std::move(word);
    return link;
}

}  // namespace textview::caret
