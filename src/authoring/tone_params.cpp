/*
 * Loads and stores the tone parameter record as a raw memory image, so the packed struct layout is
 * the file format. File exceptions end here as a false result.
 */
#include "authoring/tone_params.h"

#include "platform/file.h"

namespace vokarin {

bool readToneParams(const std::string& path, ToneParams& params) {
    File file;
    if (!file.open(path, File::Read | File::ShareDenyWrite))
        return false;
    // Filled first and copied out only after a complete read, so a failure leaves the caller's
    // record as it was.
    ToneParams read{};
    try {
        // The file is the record byte for byte: a longer one is something else.
        if (file.length() != sizeof read)
            return false;
        file.readExact(&read, sizeof read);
    } catch (const FileException&) {
        return false;
    }
    params = read;
    return true;
}

bool writeToneParams(const std::string& path, const ToneParams& params) {
    try {
        File file(path, File::Write | File::Create | File::ShareExclusive);
        file.write(&params, sizeof params);
        file.close();
    } catch (const FileException&) {
        return false;
    }
    return true;
}

} // namespace vokarin
