/*
 * Moves each picture request through a download stack, a list of running downloads and a decode
 * queue until its slot shows the picture. `LoadPicture` queues a request by whether its file
 * exists already; the scheduled tick does the rest, and the web request's completion stores the
 * file and shows a first picture. The slot, the queues and the download records share one request
 * object, so a slot cancels by setting `IsUnused` and no queue has to be searched. Newest-first
 * order comes from taking work at the back of both queues and putting retries and finished
 * downloads in at the front.
 */
#include "backend/PictureLoaderController.h"

#include "backend/RemotePictureComponent.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Quarnix::Net::PictureLoader {

namespace {

using Core::MonoLog;
using Core::MonoLogChannel;

// Characters that some platform refuses in a file name; control characters go as well.
bool Forbidden(unsigned char c) {
    static constexpr std::string_view kForbidden = "<>:\"/\\|?*";
    // The parameter must be unsigned: as a signed char, a UTF-8 byte of 0x80 or more would be
    // negative, pass for a control character and be dropped.
    return c < 0x20 || c == 0x7f || kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// A file name stays well below the usual limit of 255 bytes with ".png" added.
constexpr std::size_t kMaxFileNameLength = 200;

std::string Digest(const std::string& text) {
    // FNV-1a, 64 bits: enough to keep shortened names of different addresses apart.
    std::uint64_t hash = 1469598103934665603ull;
    // Unsigned again, so that bytes from 0x80 up are not sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminator. `FileNameOf` counts on that fixed
    // length.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// To be asked before each use of the slot: it may have dropped the request or gone away while the
// request waited.
bool Alive(const LoadablePictureData& request) {
    return !request.IsUnused && static_cast<bool>(request.RemotePictureComponent);
}

} // namespace

std::string PictureLoaderController::FileNameOf(const std::string& url) {
    std::string name;
    name.reserve(url.size());
    for (char c : url)
        if (!Forbidden(static_cast<unsigned char>(c))) name.push_back(c);
    // Names of dots only would name the folder or its parent.
    if (name.find_first_not_of('.') == std::string::npos) name.clear();
    // 183 characters, a dash and 16 digits make exactly 200, so a shortened name is not shortened
    // again. The digest is taken from the full address, since the part cut off may be all that
    // differs.
    if (name.size() > kMaxFileNameLength) name = name.substr(0, kMaxFileNameLength - 17) + "-" + Digest(url);
    return name;
}

const std::filesystem::path& PictureLoaderController::PictureFolderLocation() {
    if (_pictureFolderLocation.empty())
        _pictureFolderLocation = Engine::Application::PersistentDataPath() / kPictureFolderName;
    return _pictureFolderLocation;
}

// Throws when nothing usable is left of the name. `LoadPicture` turns such requests away before
// queueing them, so the tick does not meet this exception.
std::filesystem::path PictureLoaderController::GetPicturePath(const std::string& pictureName) {
    std::string safe = FileNameOf(pictureName);
    if (safe.empty())
        throw std::invalid_argument("No picture file name can be made of \"" + pictureName + "\"");
    return PictureFolderLocation() / (safe + ".png");
}

// Runs once, before the first request is queued. Emptying the folder means that a file found later
// was stored in this run, which is what `LoadPicture` relies on when it skips the download.
void PictureLoaderController::PrepareFolder() {
    _wasInit = true;
    const auto& folder = PictureFolderLocation();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::error_code removeError;
            // `is_directory` follows links, hence the second test: a link to a folder is removed
            // as a link, while real subfolders stay.
            if (entry.is_directory(removeError) && !entry.is_symlink(removeError)) continue; // files only
            std::filesystem::remove(entry.path(), removeError);
            if (removeError)
                MonoLog::Log(MonoLogChannel::Core,
                             "Unable to delete " + entry.path().string() + ": " + removeError.message());
        }
    } else {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            MonoLog::Log(MonoLogChannel::Core, "Unable to create " + folder.string() + ": " + ec.message());
    }
}

std::shared_ptr<LoadablePictureData>
PictureLoaderController::LoadPicture(RemotePictureComponent& pictureComponent, const std::string& pictureUrl,
                                     int height, int width) {
    if (!_wasInit) PrepareFolder();
    // Comes before the new request exists, because it also makes the slot drop its current one.
    pictureComponent.LoadDefaultPicture();
    auto request = std::make_shared<LoadablePictureData>();
    request->FileName = FileNameOf(pictureUrl);
    request->RemotePictureComponent = &pictureComponent;
    // A size of zero or less becomes one pixel, so the texture made in `DecodeOne` has a real
    // size.
    request->Height = std::max(1, height);
    request->Width = std::max(1, width);
    request->PictureURL = pictureUrl;
    // The request is returned but not queued: the slot keeps its default picture and still
    // remembers the address.
    if (request->FileName.empty()) {
        MonoLog::Log(MonoLogChannel::Core, "Unable to load url " + pictureUrl + ". Error:no file name");
        return request;
    }
    std::error_code ec;
    // Two slots asking for the same new address both download it, as the file is not there yet;
    // the second to finish finds the file and leaves it alone.
    if (std::filesystem::exists(GetPicturePath(request->FileName), ec))
        _localLoadingQueue.push_back(request);
    else
        _remoteLoadingStack.push_back(request);
    return request;
}

void PictureLoaderController::OnStart() {
    ScheduleUpdate(kTickInterval, true);
}

// The order matters: expired and finished downloads leave the list first, so `StartDownloads` can
// fill their places in the same tick. Unwanted requests go before `DecodeOne`, so they don't use
// up the tick's single decode.
void PictureLoaderController::OnScheduledUpdate() {
    GiveUpExpired();
    CollectFinished();
    std::erase_if(_localLoadingQueue, [](const auto& request) { return !Alive(*request); });
    DecodeOne();
    StartDownloads();
}

void PictureLoaderController::GiveUpExpired() {
    double now = Engine::Time::UnscaledTime();
    std::vector<std::shared_ptr<LoadablePictureData>> retry;
    std::erase_if(_remoteLoadingList, [&](const std::shared_ptr<RemoteLoadablePictureData>& record) {
        // A download that has ended is kept even past its expiry; `CollectFinished` takes it next.
        if (record->IsLoaded || now <= record->ExpirationTime) return false;
        // The web client cannot stop a fetch; its answer, should it come, is dropped.
        record->Loader->OnCompleted({});
        auto& request = record->LoadablePictureData;
        // A download started at 10.0 is given up on the first tick after 15.0 and waits again; the
        // new try gets five seconds of its own. When that runs out too, the slot gets its default
        // picture and forgets the request, so the same address can be asked for again.
        if (!request->WasRequeued) {
            request->WasRequeued = true;
            retry.push_back(request);
        } else {
            MonoLog::Log(MonoLogChannel::Core,
                         "Unable to load url " + request->PictureURL + ". Error:no answer in time");
            if (Alive(*request)) request->RemotePictureComponent->LoadDefaultPicture();
        }
        return true;
    });
    // Put back under the newer requests, so that those are served first.
    _remoteLoadingStack.insert(_remoteLoadingStack.begin(), retry.begin(), retry.end());
}

// Takes ended downloads off the list, failed ones too, and sends their requests to be decoded from
// the file. `Finish` may have shown the picture already; the decode then replaces it with one made
// at the requested width and height.
void PictureLoaderController::CollectFinished() {
    std::vector<std::shared_ptr<LoadablePictureData>> finished;
    std::erase_if(_remoteLoadingList, [&](const std::shared_ptr<RemoteLoadablePictureData>& record) {
        if (!record->IsLoaded) return false;
        finished.push_back(record->LoadablePictureData);
        return true;
    });
    // At the front, since `DecodeOne` takes from the back: requests already waiting there are
    // decoded first.
    _localLoadingQueue.insert(_localLoadingQueue.begin(), finished.begin(), finished.end());
}

void PictureLoaderController::DecodeOne() {
    if (_localLoadingQueue.empty()) return;
    auto request = _localLoadingQueue.back();
    _localLoadingQueue.pop_back();
    std::filesystem::path path = GetPicturePath(request->FileName);
    std::error_code ec;
    // The file is missing when the download failed or could not be stored; the slot then keeps
    // what it shows.
    if (!std::filesystem::exists(path, ec) || !Alive(*request)) return;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Engine::Texture2D>(request->Width, request->Height);
    if (!texture->LoadImage(bytes)) {
        MonoLog::Log(MonoLogChannel::Core, "Unable to read the picture " + path.string());
        return;
    }
    // A texture is freed when no image holds it any more; the renderer's copy goes after a few
    // seconds unused, so nothing has to be released here.
    request->RemotePictureComponent->SetTexture(std::move(texture));
}

void PictureLoaderController::StartDownloads() {
    int free = kMaxConcurrentLoaders - static_cast<int>(_remoteLoadingList.size());
    // With three running and four waiting, two places are free and the two newest requests start.
    int count = std::min<int>(free, static_cast<int>(_remoteLoadingStack.size()));
    for (int i = 0; i < count; ++i) {
        auto request = _remoteLoadingStack.back();
        _remoteLoadingStack.pop_back();
        StartDownload(std::move(request));
    }
}

void PictureLoaderController::StartDownload(std::shared_ptr<LoadablePictureData> request) {
    auto record = std::make_shared<RemoteLoadablePictureData>();
    record->ExpirationTime = Engine::Time::UnscaledTime() + kRemoteLoadingExpirationTime;
    record->LoadablePictureData = std::move(request);
    // The list owns the record: taking it out, on expiry or release, is what makes a late
    // completion find nothing.
    _remoteLoadingList.push_back(record);
    std::filesystem::path path = GetPicturePath(record->LoadablePictureData->FileName);
    record->Loader = Engine::WebRequest::Get(record->LoadablePictureData->PictureURL);
    // A shared pointer here would form a ring, since the record holds the web request and that
    // holds this callback.
    std::weak_ptr<RemoteLoadablePictureData> weak = record;
    record->Loader->OnCompleted([weak, path](Engine::WebRequest&) {
        if (auto alive = weak.lock()) {
            alive->IsLoaded = true; // before anything can fail
            Finish(*alive, path);
        }
    });
}

// Static, so a completion needs nothing of the controller. It leaves the record in the list for
// `CollectFinished` to remove.
void PictureLoaderController::Finish(RemoteLoadablePictureData& record, const std::filesystem::path& path) {
    const Engine::WebRequest& www = *record.Loader;
    LoadablePictureData& request = *record.LoadablePictureData;
    if (www.HasError()) {
        MonoLog::Log(MonoLogChannel::Core,
                     "Unable to load url " + request.PictureURL + ". Error:" + www.Error());
        if (Alive(request)) request.RemotePictureComponent->LoadDefaultPicture();
        return;
    }
    std::error_code ec;
    // An existing file was stored by another request of the same name and is kept.
    if (!std::filesystem::exists(path, ec)) {
        try {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            if (!out) throw std::runtime_error("cannot open the file for writing");
            out.write(reinterpret_cast<const char*>(www.Bytes().data()),
                      static_cast<std::streamsize>(www.Bytes().size()));
            if (!out) throw std::runtime_error("cannot write the file");
        } catch (const std::exception& e) {
            // A failed write is only logged, because the picture can still be shown from the bytes
            // in memory.
            MonoLog::Log(MonoLogChannel::Core, "Unable to store file to path " + path.string(), e);
        }
    }
    // Tested after storing, so the file serves later requests even when this slot has gone.
    if (!Alive(request)) return;
    if (auto texture = Engine::Texture2D::FromBytes(www.Bytes()))
        request.RemotePictureComponent->SetTexture(std::move(texture));
}

// Callbacks are cleared before the records go. The null test covers a record listed before its web
// request was assigned.
void PictureLoaderController::OnReleaseResources() {
    for (auto& record : _remoteLoadingList)
        if (record->Loader) record->Loader->OnCompleted({});
    _remoteLoadingList.clear();
    _remoteLoadingStack.clear();
    _localLoadingQueue.clear();
    Core::MonoSingleton<PictureLoaderController>::OnReleaseResources();
}

} // namespace Quarnix::Net::PictureLoader
