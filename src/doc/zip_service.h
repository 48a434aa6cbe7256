#pragma once
// What the file cipher needs of the ZIP codec: packing one work file into
// an archive and unpacking a single-entry archive. The archive codec
// implements it (CompressToZip kind 10 and ExtractZip mode 0 of the
// document); until it is attached, the compressed forms '-' and '=' are
// refused with the codec's message. Paths are system paths.

#include <string>

namespace doc {

class ZipService {
public:
    virtual ~ZipService() = default;

    // Packs the file `source` as the one entry of a new archive `archive`
    // (replacing an older one); false when packing failed.
    virtual bool CompressFile(const std::string& source, const std::string& archive) = 0;

    // Extracts the entries of `archive` into `folder` (created when
    // missing); the system path of the first entry written, empty on
    // failure. Entry names are outside input: nothing lands outside `folder`.
    virtual std::string ExtractSingle(const std::string& archive, const std::string& folder) = 0;
};

}  // namespace doc
