// The remote-drive settings: the three FTP pseudo-drive slots (entries 26
// to 28), the twelve network slots (31 to 38, 40 to 43) and the key code
// (entry 29) split into the dialog's fields and joined back after OK.
//
// Slot forms: FTP "X:~" mode digit, label, "~/" host ";BASE=" folder
// ";USER=" user ";PWRD=" password; network "J:~" label "~/" share
// ";USER=" user ";PWRD=" password. The mode digit is "0" + 2 x passive +
// local time.
#include "doc/pkd_doc.h"

namespace {

constexpr int kFtpEntries[3] = {26, 27, 28};
constexpr int kNetEntries[12] = {31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43};
constexpr char kFtpLetters[] = "XYZ";
constexpr char kNetLetters[] = "JKLMNOPQRSTU";
constexpr int kKeyEntry = 29;
constexpr std::string_view kKeyPrefix = "TOMBALUX";  // the entry's built-in eight characters
constexpr std::string_view kKeyNotStored = "    ";

// From position 3 up to the next "~" at or after it (the mode digit and
// label of an FTP slot, the label of a network slot).
std::string description(const std::string& slot) {
    if (slot.size() <= 3) return "";
    const std::size_t end = slot.find('~', 3);
    return slot.substr(3, end == std::string::npos ? std::string::npos : end - 3);
}

std::string driveOf(const std::string& slot, char fallback) {
    return std::string(1, slot.empty() ? fallback : slot[0]);
}

std::size_t findFrom(std::string_view s, std::string_view what, std::size_t from) {
    return from > s.size() ? std::string_view::npos : s.find(what, from);
}

}  // namespace

std::string CPkdDoc::ParseFtpAddress(std::string_view slot, int field) {
    if (field < 0 || field > 3) return "";
    std::string s(slot);
    const std::size_t slash = s.find('/');
    const std::size_t tilde = findFrom(s, "~", 3);
    if (tilde != std::string::npos && slash != std::string::npos && tilde < slash) s.erase(2, slash - 2);
    if (s.size() >= 3 && s[1] == ':' && (s[2] == '/' || s[2] == '\\')) s.erase(0, 3);
    if (s.rfind("ftp:", 0) == 0 || s.rfind("FTP:", 0) == 0) s.erase(0, std::min<std::size_t>(6, s.size()));
    std::string host, user, password, base;
    const std::size_t b = s.find(";BASE=");
    const std::size_t u = s.find(";USER=");
    if (b != std::string::npos) {
        host = s.substr(0, b);
        if (u != std::string::npos && u > b) base = s.substr(b + 6, u - b - 6);
    }
    if (u != std::string::npos) {
        user = s.substr(u + 6);
        if (host.empty() && s.rfind(";BASE=", 0) != 0) host = s.substr(0, u);
        const std::size_t p = user.find(";PWRD=");
        if (p != std::string::npos) {
            password = user.substr(p + 6);
            user.erase(p);
        }
    } else {
        host = s;
    }
    const std::string* fields[] = {&host, &user, &password, &base};
    return *fields[field];
}

void CPkdDoc::OnRemoteSettings() {
    if (!settings_ui) return;
    doc::RemoteSetupFields f;
    for (int i = 0; i < 3; ++i) {
        const std::string& slot = sys_val[kFtpEntries[i]];
        f.ftp_drive[i] = driveOf(slot, kFtpLetters[i]);
        std::string label = description(slot);
        if (label.empty()) label = "3";
        const unsigned char mode = static_cast<unsigned char>(label[0]);
        f.ftp_passive[i] = (mode >> 1) & 1;
        f.ftp_local_time[i] = mode & 1;
        if (mode >= '0' && mode <= '3') label.erase(0, 1);
        f.description[i] = label;
        f.ftp_address[i] = ParseFtpAddress(slot, 0);
        f.ftp_folder[i] = ParseFtpAddress(slot, 3);
        f.ftp_user[i] = ParseFtpAddress(slot, 1);
        f.ftp_password[i] = ParseFtpAddress(slot, 2);
    }
    const std::string& key = sys_val[kKeyEntry];
    if (key.size() > 11) f.key_code = key.substr(kKeyPrefix.size());
    const bool keyNotStored = f.key_code == kKeyNotStored;
    if (keyNotStored) f.key_code.clear();
    for (int i = 0; i < 12; ++i) {
        std::string& slot = sys_val[kNetEntries[i]];
        if (i >= 8 && slot.size() < 5) slot = std::string(1, kNetLetters[i]) + ":~~/;USER=;PWRD=";
        f.net_drive[i] = driveOf(slot, kNetLetters[i]);
        f.description[3 + i] = description(slot);
        f.net_address[i] = ParseFtpAddress(slot, 0);
        f.net_user[i] = ParseFtpAddress(slot, 1);
        f.net_password[i] = ParseFtpAddress(slot, 2);
    }
    if (!settings_ui->RunRemoteSetupDialog(f)) return;
    if (keyNotStored && f.key_code.empty()) f.key_code = kKeyNotStored;
    for (int i = 0; i < 3; ++i) {
        const char mode = static_cast<char>('0' + 2 * (f.ftp_passive[i] ? 1 : 0) + (f.ftp_local_time[i] ? 1 : 0));
        sys_val[kFtpEntries[i]] = f.ftp_drive[i] + ":~" + mode + f.description[i] + "~/" + f.ftp_address[i] +
                                  ";BASE=" + f.ftp_folder[i] + ";USER=" + f.ftp_user[i] + ";PWRD=" +
                                  f.ftp_password[i];
    }
    sys_val[kKeyEntry] = std::string(kKeyPrefix) + f.key_code;
    for (int i = 0; i < 12; ++i) {
        sys_val[kNetEntries[i]] = f.net_drive[i] + ":~" + f.description[3 + i] + "~/" + f.net_address[i] +
                                  ";USER=" + f.net_user[i] + ";PWRD=" + f.net_password[i];
    }
    ApplyFtpLetters();
    SaveSysSettings();
}
