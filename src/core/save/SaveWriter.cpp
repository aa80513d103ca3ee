#include "core/save/SaveWriter.hpp"

#include "core/save/BackgroundSaveWriter.hpp"
#include "core/save/ImmediateSaveWriter.hpp"

#include <system_error>

namespace core {

std::unique_ptr<SaveWriter> SaveWriter::make(bool in_browser) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    in_browser = true; // a build without threads
#endif
    if (!in_browser) {
        try {
            return std::make_unique<BackgroundSaveWriter>();
        } catch (const std::system_error&) {
            // No thread to be had: saving on the main thread still keeps the progress.
        }
    }
    return std::make_unique<ImmediateSaveWriter>();
}

} // namespace core
