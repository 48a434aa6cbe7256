// The document's members of the text search language: thin calls of the
// engine (doc/text_search.h), plus the message that refuses a text too
// long for the search's work areas.

#include "doc/pkd_doc.h"

#include "doc/text_search.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

int CPkdDoc::DecodeSearchEscapes(std::string* text, int mode) {
    return doc::decodeSearchEscapes(*text, mode);
}

int CPkdDoc::PrepareSearchPattern(std::string text, std::string* pattern, std::string* replacement,
                                  char kind) {
    int options = doc::prepareSearchPattern(text, *pattern, *replacement, kind);
    if (options == doc::kSearchTooLong && ui) {
        ui->messageBox(res::LoadStr(res::kStrSearchTooLong), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return options;
}

int CPkdDoc::SearchText(const char* text, char* out, const doc::SearchPattern& pattern, int* text_pos,
                        int* out_pos, int text_end, int out_cap, int* options, int* hit_pos, int* hit_len,
                        int max_hits, int scan_mode) {
    return doc::searchText(text, out, pattern, text_pos, out_pos, text_end, out_cap, options, hit_pos, hit_len,
                           max_hits, scan_mode);
}
