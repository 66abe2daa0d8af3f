/*
 * Builds the asset generator's meshes in memory, writes them out as OBJ text and reads that text
 * back. One path uses the small parser below, which is independent of the game's reader, and the
 * other goes through the game's own parseObjModel().
 */
#include "GeneratedModels.h"

#include "Models.h"
#include "assets/ObjLoader.h"
#include "ObjWriter.h"

#include <sstream>
#include <stdexcept>

namespace {

assetgen::Mesh buildModel(const std::string& name) {
    if (name == "spaceship") return assetgen::buildShip();
    if (name == "container") return assetgen::buildContainer();
    if (name == "space_station_modules") return assetgen::buildStation();
    throw std::invalid_argument("no generated model named " + name);
}

// Only "v x y z" and "f p/t/n p/t/n p/t/n" lines matter here; OBJ indices count from 1.
GeometryData parseObj(const std::string& text) {
    GeometryData geometry;
    std::istringstream lines(text);
    std::string line;
    // The tag is compared as a whole word, so "vn" and "vt" lines are skipped along with comments
    // and blank lines.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "v") {
            glm::vec3 p;
            fields >> p.x >> p.y >> p.z;
            geometry.positions.push_back(p);
        } else if (tag == "f") {
            std::string corner;
            while (fields >> corner) {
                // Keeps the position index alone and makes it zero-based: "12/7/3" is cut to "12"
                // and stored as 11. A corner without a slash is used whole.
                geometry.indices.push_back(static_cast<uint32_t>(std::stoul(corner.substr(0, corner.find('/')))) - 1);
            }
        }
    }
    return geometry;
}

}  // namespace

GeometryData generatedModelGeometry(const std::string& name) {
    return parseObj(assetgen::objText(buildModel(name), name));
}

GeometryData generatedModelAsLoaded(const std::string& name) {
    std::istringstream text(assetgen::objText(buildModel(name), name));
    // The text comes from memory; the path is just handed along with it and no file is opened
    // here.
    return parseObjModel(text, "assets/models/" + name + ".obj");
}

CourseModels generatedCourseModels() {
    static const GeometryData ship = generatedModelAsLoaded("spaceship");
    static const GeometryData container = generatedModelAsLoaded("container");
    static const GeometryData station = generatedModelAsLoaded("space_station_modules");
    return {ship, container, station};
}
