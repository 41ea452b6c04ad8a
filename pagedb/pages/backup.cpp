#include "pages/backup.h"

#include <filesystem>
#include <vector>

#include "file_check.h"

namespace kelvor::db {
namespace {

std::string backupPath(const FileName& name) {
    return name.path + ".backup";
}

OZMERROR copyOver(const FileName& name, const std::string& source, const std::string& target) {
    const std::string temporary = temporaryPath(name, target);
    ozmFileDeleteA(temporary.c_str());
    OZM_TRY(ozmFileCopyA(source.c_str(), temporary.c_str()));
    const OZMERROR replaced = ozmFileReplaceA(temporary.c_str(), endOfLinks(target).c_str());
    if (replaced != OZMERROR_SUCCESS) {
        const ErrnoKept kept;
        ozmFileDeleteA(temporary.c_str());
    }
    return replaced;
}

/// Copies a database file in one pass, in which every page is checked, and puts the copy in the place
/// of the target only when the file is sound: its pages, and what the use of each chain relies on. Against a
/// target that may hold the same bytes already, it writes nothing until the first difference, and nothing at
/// all when there is none. A copy that is to be opened can be locked from before it appears under its name.
/// It lives on the stack, as the collector must see its file handles; its buffers are in the C heap, which
/// they may be as they hold no pointers.
class CheckedCopy {
public:
    CheckedCopy(const FileName& name, std::string source, std::string target)
        : source_(std::move(source)), target_(std::move(target)), temporary_(temporaryPath(name, target_)) {}
    CheckedCopy(const CheckedCopy&) = delete;
    CheckedCopy& operator=(const CheckedCopy&) = delete;
    ~CheckedCopy() {
        const ErrnoKept kept;
        if (temporaryFile_) {
            temporaryFile_.reset();
            ozmFileDeleteA(temporary_.c_str());
        }
    }

    /// Hands the new target out in locked, if asked, open for reading and writing.
    OZMERROR run(bool targetMayMatch, OwnedFile* locked) {
        std::vector<OZMDBRootRecord> chains;
        if (inspectFile(source_, &chains) != FileState::Sound) return OZMERROR_OBJECT_INVALID;
        OZM_TRY(ozmFileOpenA(source_.c_str(), out(sourceFile_), OZMFILE_READ));
        uint32_t size = 0;
        OZM_TRY(ozmFileGetSize(sourceFile_.get(), &size));
        OZMPAGEFILEHEADER header{};
        OZM_TRY(readFileHeader(sourceFile_.get(), header));

        matches_ = targetMayMatch && opensWithSize(size);
        if (!matches_) OZM_TRY(startTemporary(0));
        PageCheck check(header.pageCount, false);
        OZM_TRY(pass(0, sizeof(header), nullptr));
        for (uint32_t offset = sizeof(header); offset < size;) {
            const uint32_t count = std::min<uint32_t>(size - offset, sizeof(buffers_->batch));
            OZM_TRY(pass(offset, count, &check));
            offset += count;
        }
        if (check.finish(header.pageCount) != 0 || check.followChains(chains) != 0)
            return OZMERROR_OBJECT_INVALID;
        if (matches_) return OZMERROR_SUCCESS;

        OZM_TRY(ozmFileFlush(temporaryFile_.get()));
        OZMERROR result = ozmFileClose(temporaryFile_.release());
        OwnedFile opened;
        if (result == OZMERROR_SUCCESS && locked) {
            result = ozmFileOpenA(temporary_.c_str(), out(opened), OZMFILE_READ | OZMFILE_WRITE);
            if (result == OZMERROR_SUCCESS) result = lockWholeFile(opened.get());
        }
        if (result == OZMERROR_SUCCESS)
            result = ozmFileReplaceA(temporary_.c_str(), endOfLinks(target_).c_str());
        if (result != OZMERROR_SUCCESS) {
            const ErrnoKept kept;
            opened.reset();
            ozmFileDeleteA(temporary_.c_str());
            return result;
        }
        if (locked) *locked = std::move(opened);
        return result;
    }

private:
    static constexpr uint32_t kBatchPages = 128;

    bool opensWithSize(uint32_t size) {
        if (ozmFileOpenA(target_.c_str(), out(targetFile_), OZMFILE_READ) != OZMERROR_SUCCESS) return false;
        uint32_t targetSize = 0;
        return ozmFileGetSize(targetFile_.get(), &targetSize) == OZMERROR_SUCCESS && targetSize == size;
    }

    /// Reads, checks, compares and writes the bytes from offset on, whole pages from the header on.
    OZMERROR pass(uint32_t offset, uint32_t count, PageCheck* check) {
        char* bytes = reinterpret_cast<char*>(buffers_->batch);
        uint32_t read = count;
        OZM_TRY(ozmFileReadAt(sourceFile_.get(), offset, bytes, &read));
        if (read != count) return OZMERROR_IO_ERROR;  // It has changed under our feet.
        if (check) {
            for (uint32_t page = 0; page < count / kPageSize; ++page) check->add(buffers_->batch[page]);
        }
        if (matches_) {
            uint32_t compared = count;
            OZM_TRY(ozmFileReadAt(targetFile_.get(), offset, buffers_->compare, &compared));
            if (compared == count && std::memcmp(bytes, buffers_->compare, count) == 0)
                return OZMERROR_SUCCESS;
            matches_ = false;
            OZM_TRY(startTemporary(offset));
        }
        uint32_t written = count;
        return ozmFileWriteAt(temporaryFile_.get(), offset, bytes, &written);
    }

    /// Begins the copy with the bytes up to offset, in which the target agreed with the source.
    OZMERROR startTemporary(uint32_t offset) {
        ozmFileDeleteA(temporary_.c_str());
        OZM_TRY(ozmFileOpenA(temporary_.c_str(), out(temporaryFile_), OZMFILE_WRITE | OZMFILE_CREATE));
        for (uint32_t done = 0; done < offset;) {
            uint32_t count = std::min<uint32_t>(offset - done, sizeof(buffers_->compare));
            OZM_TRY(ozmFileReadAt(targetFile_.get(), done, buffers_->compare, &count));
            if (count == 0) return OZMERROR_IO_ERROR;
            OZM_TRY(ozmFileWriteAt(temporaryFile_.get(), done, buffers_->compare, &count));
            done += count;
        }
        return OZMERROR_SUCCESS;
    }

    std::string source_;
    std::string target_;
    std::string temporary_;
    OwnedFile sourceFile_;
    OwnedFile targetFile_;
    OwnedFile temporaryFile_;
    bool matches_ = false;
    struct Buffers {
        PageImage batch[kBatchPages];
        char compare[kBatchPages * kPageSize];
    };
    // Half a megabyte: not for the stack.
    std::unique_ptr<Buffers> buffers_ = std::make_unique_for_overwrite<Buffers>();
};

OZMERROR withResolved(const char16_t* fileName, OZMERROR (*operation)(const FileName&)) {
    return guarded([&] {
        FileName name;
        OZM_TRY(FileName::resolve(fileName, name));
        return operation(name);
    });
}

OZMERROR reported(const FileName& name, OZMERROR result) {
    if (result == OZMERROR_SUCCESS) {
        ozmDebug(u"ozmpagemanager: ozmPageManagerBackup() backed-up '%s'\n", name.given.c_str());
        return result;
    }
    const ErrnoKept kept;
    ozmError(u"ozmpagemanager: ozmPageManagerBackup() could not backup database '%s' [0x%02X - %s]\n",
             name.given.c_str(), result, ozmErrorGetString(result));
    if (hasBackup(name)) ozmWarning(u"Backup repository will be out of date!");
    return result;
}

OZMERROR checkedCopy(const FileName& name, const std::string& source, const std::string& target,
                     bool targetMayMatch, OwnedFile* locked = nullptr) {
    return guarded([&] {
        CheckedCopy copy(name, source, target);
        return copy.run(targetMayMatch, locked);
    });
}

}  // namespace

OZMERROR backUp(const FileName& name) {
    return reported(name, copyOver(name, name.path, backupPath(name)));
}

OZMERROR backUpChecked(const FileName& name, bool backupMayMatch) {
    return reported(name, checkedCopy(name, name.path, backupPath(name), backupMayMatch));
}

OZMERROR restore(const FileName& name, OwnedFile* locked) {
    if (!hasUsableBackup(name))
        return fileExists(backupPath(name)) ? OZMERROR_OBJECT_INVALID : OZMERROR_OS_ERROR;
    return checkedCopy(name, backupPath(name), name.path, false, locked);
}

bool hasBackup(const FileName& name) {
    return fileExists(backupPath(name));
}

bool hasUsableBackup(const FileName& name) {
    return inspectFile(backupPath(name)) == FileState::Sound;
}

}  // namespace kelvor::db

using namespace kelvor::db;

OZMERROR ozmPageManagerBackup(const char16_t* fileName) {
    return withResolved(fileName, backUp);
}

OZMERROR ozmPageManagerRestore(const char16_t* fileName) {
    return withResolved(fileName, [](const FileName& name) { return restore(name); });
}
