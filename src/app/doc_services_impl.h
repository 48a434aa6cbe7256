#pragma once
// The document's neighbours in the running program: the file-open
// dispatcher, the address opener and the frame's timers. The application
// builds it with the frame and sets it as the document's `services`.

#include "doc/doc_services.h"

class CPkdDoc;
class CMainFrame;

namespace app {

class DocServicesImpl : public doc::DocServices {
public:
    DocServicesImpl(CPkdDoc& doc, CMainFrame& frame) : m_doc(doc), m_frame(frame) {}

    void OpenFileByType(const std::string& path, int mode) override;
    // The per-type programs keep their entries: the import of the system's
    // associations comes with the launcher.
    // Hands the address to the user's browser (the built-in text browser
    // is not there yet).
    void OpenAddress(const std::string& address) override;

private:
    CPkdDoc& m_doc;
    CMainFrame& m_frame;
};

}  // namespace app
