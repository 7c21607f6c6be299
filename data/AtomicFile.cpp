#include "data/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Quarnix::Data {

namespace fs = std::filesystem;

namespace {

// Takes the error number as an argument, because clean-up calls such as close and unlink may
// overwrite errno before the throw.
[[noreturn]] void Raise(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Owns one descriptor and closes it on every way out, exceptions included. Copying is barred
// because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Gives up ownership, so that the caller can close the descriptor itself and the destructor
    // then does nothing.
    int Release() {
        int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd;
};

} // namespace

void AtomicFile::WriteAllText(const fs::path& path, const std::string& bytes, Durability durability) {
    fs::path target = path;
    std::string leaf = ".";
    leaf += target.filename().string(); // appended, not "." + name: GCC 12's -Wrestrict misfires on that
    leaf += ".XXXXXX";
    std::string pattern = (target.parent_path() / leaf).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkstemp(name.data()));
    if (fd.Get() < 0) Raise("Cannot create a temporary file beside", target, errno);
    fs::path temporary(name.data());

    auto fail = [&](const char* what, int error) {
        ::close(fd.Release());
        ::unlink(temporary.c_str());
        Raise(what, target, error);
    };
    // A replaced regular file keeps its permissions; anything else stays private to the user
    // (mkstemp's 0600): a new file, and one that replaces a link, whose permissions are those of
    // whatever it pointed to.
    struct stat previous {};
    if (::lstat(target.c_str(), &previous) == 0 && S_ISREG(previous.st_mode))
        ::fchmod(fd.Get(), previous.st_mode & 07777);

    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write", errno);
        }
        done += static_cast<size_t>(n);
    }
    const bool durable = durability == Durability::Durable;
    if (durable && ::fsync(fd.Get()) != 0) fail("Cannot flush", errno);
    if (::close(fd.Release()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        Raise("Cannot close", target, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        Raise("Cannot replace", target, error);
    }
    if (!durable) return;
    // Make the rename itself durable.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

namespace {
// ".model.json.AbC123": a dot, the target's name, a dot and mkstemp's six letters or digits.
bool IsOurTemporary(const std::string& name) {
    constexpr size_t suffix = 7; // ".XXXXXX"
    // The shortest match has nine characters: the dot, one character of target name and the seven
    // of the suffix. In ".model.json.AbC123", 18 long, the second dot is at index 11 and the
    // target is the ten characters from index 1.
    if (name.size() < 1 + suffix + 1 || name[0] != '.' || name[name.size() - suffix] != '.') return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    std::string target = name.substr(1, name.size() - 1 - suffix);
    auto endsWith = [&](const std::string& ext) {
        return target.size() > ext.size() && target.compare(target.size() - ext.size(), ext.size(), ext) == 0;
    };
    return endsWith(".json") || endsWith(".xml");
}
} // namespace

size_t AtomicFile::RemoveStaleTemporaries(const fs::path& folder, std::chrono::seconds age) {
    size_t removed = 0;
    std::error_code ec;
    auto now = fs::file_time_type::clock::now();
    // A folder that cannot be opened, or an error while stepping on, ends the loop, and the count
    // so far is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsOurTemporary(it->path().filename().string())) continue;
        std::error_code statError;
        if (!it->is_regular_file(statError) || statError) continue;
        auto written = fs::last_write_time(it->path(), statError);
        if (statError || now - written < age) continue;
        if (fs::remove(it->path(), statError)) ++removed;
    }
    return removed;
}

std::string AtomicFile::ReadAllText(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Raise("Cannot open", path, errno);
    std::string text;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Raise("Cannot read", path, errno);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

} // namespace Quarnix::Data
