#pragma once
// Where the list cipher's batch finds a file and puts what it makes from
// it: a local folder (LocalCipherPlace), or a folder on the FTP server of
// the open connection (flist_model_cipher_ftp.cpp), reached through local
// work copies. Paths are system paths; a server's are on its pseudo-drive.

#include <cstdint>
#include <memory>
#include <string>

class CPkdDoc;

namespace filelist {

class CipherPlace {
public:
    virtual ~CipherPlace() = default;
    // A local file with the bytes of `path`: the file itself for a local
    // folder, a downloaded copy for the server; "" when there is none.
    virtual std::string Fetch(const std::string& path) = 0;
    // Puts the local output of a conversion of `source` beside it (asking
    // before an entry of its name is replaced): its path there, or "" when
    // it was not placed.
    virtual std::string Place(const std::string& source, const std::string& output) = 0;
    // A local file copied to `path`, never over an entry: 0, 80 when the
    // name is taken, another value when the copy failed.
    virtual int Store(const std::string& local, const std::string& path) = 0;
    // The bytes that `path` holds now; false when they cannot be read.
    virtual bool ReadBack(const std::string& path, std::string& bytes) = 0;
    // Removes a source file: 0, or a failure.
    virtual int Remove(const std::string& path) = 0;
    // Gives a file made from a source the source's time and attributes,
    // where the place keeps them.
    virtual void Stamp(const std::string& made, std::int64_t modified, unsigned attributes) = 0;
};

class LocalCipherPlace final : public CipherPlace {
public:
    std::string Fetch(const std::string& path) override { return path; }
    std::string Place(const std::string&, const std::string& output) override { return output; }
    int Store(const std::string& local, const std::string& path) override;
    bool ReadBack(const std::string& path, std::string& bytes) override;
    int Remove(const std::string& path) override;
    void Stamp(const std::string& made, std::int64_t modified, unsigned attributes) override;
};

// The place of the open FTP connection's server: files fetched into and
// made in a work folder of the program folder, which goes with the place.
// A server name is stored only after a listing showed it free, and what
// was put there is read back and compared before it counts as placed.
std::unique_ptr<CipherPlace> makeFtpCipherPlace(CPkdDoc& doc);

}  // namespace filelist
