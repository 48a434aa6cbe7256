#include "doc/pkd_doc.h"

#include "platform/program_folder.h"

CPkdDoc* g_doc = nullptr;

CPkdDoc::CPkdDoc() {
    g_doc = this;
    for (std::string& ext : picture_file) ext = "    ";
    prog_dir = platform::programFolder();
}

CPkdDoc::~CPkdDoc() {
    if (g_doc == this) g_doc = nullptr;
}
