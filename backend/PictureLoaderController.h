#pragma once

#include "backend/LoadablePictureData.h"
#include "core/MonoSingleton.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Quarnix::Net::PictureLoader {

class RemotePictureComponent;

/// Downloads the pictures the slots ask for, keeps each as a file in "LoadedPictures" of the data
/// folder for the rest of the run, and decodes them into the slots at the size they asked for.
/// At most five downloads run at once and the newest requests are served first; one picture is
/// decoded per tick. A download that has not ended five seconds after it started is given up and
/// its request waits for one more try.
class PictureLoaderController : public Core::MonoSingleton<PictureLoaderController> {
public:
    static constexpr const char* kPictureFolderName = "LoadedPictures";
    static constexpr int kMaxConcurrentLoaders = 5;
    static constexpr double kRemoteLoadingExpirationTime = 5;
    static constexpr float kTickInterval = 0.05f;

    /// Shows the slot's default picture and queues a request for `pictureUrl`.
    std::shared_ptr<LoadablePictureData> LoadPicture(RemotePictureComponent& pictureComponent,
                                                     const std::string& pictureUrl, int height, int width);
    /// The file of a picture of that file name (always inside the picture folder).
    std::filesystem::path GetPicturePath(const std::string& pictureName);
    const std::filesystem::path& PictureFolderLocation();
    /// `url` without the characters file names may not hold; very long ones are shortened and keep
    /// a digest of the whole address so that different addresses keep different names.
    static std::string FileNameOf(const std::string& url);

    std::size_t DownloadsUnderWay() const { return _remoteLoadingList.size(); }
    std::size_t WaitingForDownload() const { return _remoteLoadingStack.size(); }
    std::size_t WaitingForDecode() const { return _localLoadingQueue.size(); }

protected:
    void OnStart() override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    void PrepareFolder();
    void CollectFinished();
    void DecodeOne();
    void StartDownloads();
    void StartDownload(std::shared_ptr<LoadablePictureData> request);
    static void Finish(RemoteLoadablePictureData& record, const std::filesystem::path& path);
    void GiveUpExpired();

    std::filesystem::path _pictureFolderLocation;
    bool _wasInit = false;
    std::deque<std::shared_ptr<LoadablePictureData>> _localLoadingQueue;
    std::vector<std::shared_ptr<RemoteLoadablePictureData>> _remoteLoadingList;
    std::vector<std::shared_ptr<LoadablePictureData>> _remoteLoadingStack;
};

} // namespace Quarnix::Net::PictureLoader
