/*
 * Turns a save file into JSON text and back through the core save classes, reporting any exception
 * as one line on the error stream and a status of 1.
 */
#include "app/SaveTool.hpp"

#include "core/save/SaveError.hpp"
#include "core/save/SaveFile.hpp"
#include "core/save/SaveJson.hpp"

#include <fstream>
#include <ostream>
#include <sstream>

namespace app {

int save_dump(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        // The save is read and converted before anything is printed, so a failure there leaves the
        // output empty.
        out << core::save_to_json(core::SaveFile(file).read());
        return 0;
    } catch (const std::exception& e) {
        err << "fernwick: " << e.what() << "\n";
        return 1;
    }
}

int save_write(const std::string& json_file, const std::string& out_file, std::ostream& err) {
    std::ifstream in(json_file, std::ios::binary);
    if (!in) {
        err << "fernwick: cannot read " << json_file << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // The JSON is parsed before write is entered, so malformed text throws without a save
        // being written.
        core::SaveFile(out_file).write(core::save_from_json(text.str()));
        return 0;
    } catch (const std::exception& e) {
        err << "fernwick: " << json_file << ": " << e.what() << "\n";
        return 1;
    }
}

} // namespace app
