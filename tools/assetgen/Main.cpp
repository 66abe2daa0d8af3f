// vorn_assetgen: writes the game's asset tree (models, texture sets, sky faces, sounds) and, on
// request, a contact sheet of every map, diagnostic renders of the models and the game's icon.
//
//   vorn_assetgen <asset dir> [--sheet <png>] [--previews <dir>] [--icons <dir> --icon-sizes <n,n,...>]
//
// Output is the same on every run: all randomness comes from fixed seeds, and the work split
// across threads only decides where a job runs, not what it produces.
#include "BcDecode.h"
#include "BlockCompress.h"
#include "ContactSheet.h"
#include "DdsWriter.h"
#include "Icon.h"
#include "MeshPreview.h"
#include "Models.h"
#include "ObjWriter.h"
#include "Sky.h"
#include "Sounds.h"
#include "Textures.h"
#include "WavWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {
// Edge length in texels of each square sky face. It has to stay a power of two, because
// encodeTexture requires that; 512 gives a chain of 10 levels, from 512 down to 1.
constexpr int kSkyFaceSize = 512;

// Creates the parent directories itself, so callers can pass a path into a folder that does not
// exist yet. Pool threads call this at the same time, each with a different file; a directory that
// already exists is no error.
void writeFile(const fs::path& path, const void* data, size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  // A failed open leaves the stream in its failed state and write then does nothing, so this one
  // test also catches a path that could not be opened.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Runs the jobs on up to `threads` threads; the first exception is rethrown afterwards.
void runJobs(const std::vector<std::function<void()>>& jobs, unsigned threads) {
  // Index of the next job to hand out, shared by all workers.
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    // The post-increment is atomic and yields the old value, so no two workers get the same job,
    // and jobs start in list order. With 3 jobs and 2 workers the indices 0, 1 and 2 are run, then
    // 3 and 4 end the two loops.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      try {
        jobs[i]();
      } catch (...) {
        // An exception that left a thread's function would end the whole process, so it is kept
        // for the caller instead. Only the first is stored, and the remaining jobs still run.
        std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too: 4 threads means 3 in the pool, and 1 means
  // no pool at all.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // Joining comes before failure is read, which is why that read needs no lock. It also guarantees
  // that no job still uses the caller's variables once this function returns or throws.
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

// A map kept in memory after its file is written, so the contact sheet can decode the same
// compressed data without reading the file back.
struct WrittenMap {
  std::string label;
  EncodedTexture encoded;
};

// The six maps of a set, in the game's suffix order, with how each is stored.
std::vector<WrittenMap> writeSet(const fs::path& assetDir, const TextureSet& set) {
  // One row of the table below. The image pointer refers into the caller's set and is not owned.
  struct Map {
    const char* suffix;
    const Image* image;
    BlockFormat format;
    MapKind kind;
  };
  // Only albedo can become BC3, since it is the one map that may carry alpha. The normal map has
  // its own kind so that its vectors are renormalised after filtering.
  const Map maps[] = {
      {"albedo", &set.albedo, set.albedoHasAlpha ? BlockFormat::BC3 : BlockFormat::BC1, MapKind::Colour},
      {"normal", &set.normal, BlockFormat::BC1, MapKind::Normal},
      {"metallic", &set.metallic, BlockFormat::BC1, MapKind::Colour},
      {"roughness", &set.roughness, BlockFormat::BC1, MapKind::Colour},
      {"ao", &set.ao, BlockFormat::BC1, MapKind::Colour},
      {"emit", &set.emit, BlockFormat::BC1, MapKind::Colour},
  };
  std::vector<WrittenMap> written;
  for (const Map& m : maps) {
    EncodedTexture encoded = encodeTexture(*m.image, m.format, m.kind);
    const std::vector<uint8_t> bytes = ddsBytes(encoded);
    // For the container set the first file is textures/container/container_albedo.dds.
    writeFile(assetDir / "textures" / set.name / (set.prefix + "_" + m.suffix + ".dds"), bytes.data(), bytes.size());
    // The encoded data is moved out here, so the DDS bytes have to be built before this line.
    written.push_back({m.suffix, std::move(encoded)});
  }
  return written;
}

// Decodes level 0 only. Passing that level's own offset and size lets decodeBlocks check the size
// against this level rather than the whole chain: a 512 x 512 BC1 level needs 128 x 128 blocks of
// 8 bytes, 131072 in all.
SheetTile tileOf(const WrittenMap& map) {
  const EncodedLevel& top = map.encoded.levels.front();
  SheetTile tile{map.label, top.width, top.height, {}, map.encoded.format == BlockFormat::BC3};
  tile.rgba = decodeBlocks(map.encoded.data.data() + top.offset, top.size, top.width, top.height,
                           map.encoded.format == BlockFormat::BC3);
  return tile;
}

// The six faces unfolded as a cross (+Y above +Z, -Y below; -X, +Z, +X, -Z in a row): with
// Vulkan's face orientation the stored images line up along every inner edge of the cross.
void writeSkyCross(const std::string& path, const std::vector<SheetTile>& faces) {
  const int size = 256;
  // Indexed by face in the order +X, -X, +Y, -Y, +Z, -Z, so the faces passed in must follow that
  // order and there must be six of them.
  const int cells[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}}; // column, row per face
  fs::create_directories(fs::path(path).parent_path());
  // The canvas is 1024 x 768 and starts black; the six cells of the 4 x 3 grid that hold no face
  // stay that way.
  Canvas canvas(4 * size, 3 * size, 0, 0, 0);
  for (size_t f = 0; f < 6; ++f) {
    const SheetTile& tile = faces[f];
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Nearest-texel scaling in integers: with a 512-wide face, x = 255 reads column 255 * 512
        // / 256 = 510, so the index stays inside the tile.
        const uint8_t* t = &tile.rgba[(size_t(y * tile.height / size) * size_t(tile.width) + size_t(x * tile.width / size)) * 4];
        canvas.set(cells[f][0] * size + x, cells[f][1] * size + y, t[0], t[1], t[2]);
      }
    }
  }
  if (!canvas.writePng(path)) throw std::runtime_error("cannot write " + path);
}

// Meshes and sets are paired by index, so both lists need the same order and length. The mesh name
// selects the station's special views and light.
void writePreviews(const fs::path& dir, const std::vector<std::pair<std::string, const Mesh*>>& meshes,
                   const std::vector<const TextureSet*>& sets) {
  fs::create_directories(dir);
  // Light direction of the scene, (0.1, -1, -1) normalised, in world space; the station's frame
  // is turned by 90 degrees about +Y, which takes world (x, y, z) to model (-z, y, x).
  const glm::vec3 worldLight = glm::normalize(glm::vec3(0.1f, -1.0f, -1.0f));
  // Worked through, (0.1, -1, -1) becomes (1, -1, 0.1) before scaling, and the length is
  // unchanged.
  const glm::vec3 stationLight(-worldLight.z, worldLight.y, worldLight.x);
  const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  // Orthographic views along an arbitrary direction: right and up from the viewing direction.
  auto looking = [](const std::string& title, const glm::vec3& direction, bool normals) {
    const glm::vec3 f = glm::normalize(direction);
    // The direction must not be parallel to Y: the cross product would be zero and could not be
    // normalised. Vertical views therefore give their axes directly, as the top view does.
    const glm::vec3 right = glm::normalize(glm::cross(f, glm::vec3(0, 1, 0)));
    // Right and the viewing direction are perpendicular unit vectors, so up needs no normalising.
    // Looking along -Z gives right = +X and up = +Y.
    PreviewView view{title, right, glm::cross(right, f)};
    view.normals = normals;
    return view;
  };
  // The viewing direction follows from the axes as up x right: X and Y look along -Z, that is,
  // from the +Z side.
  const std::vector<PreviewView> objectViews = {
      {"side (+Z)", X, Y}, {"top (+Y)", X, -Z}, {"front (+X)", -Z, Y},
      looking("chase", {0.8f, -0.45f, 0.25f}, false), looking("front, normals", {-0.6f, -0.45f, -0.65f}, true)};
  for (size_t i = 0; i < meshes.size(); ++i) {
    const std::string& name = meshes[i].first;
    const Mesh& mesh = *meshes[i].second;
    const TextureSet* set = sets[i];
    bool ok;
    if (name == "space_station_modules") {
      // The corridor box as a red outline, and the player's view from the start.
      const float x0 = CorridorBox::kMinX, x1 = CorridorBox::kMaxX, y0 = CorridorBox::kMinY, y1 = CorridorBox::kMaxY;
      const float z0 = CorridorBox::kMinZ, z1 = CorridorBox::kMaxZ;
      std::vector<PreviewLine> box;
      const glm::vec3 c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                              {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
      // Corners 0 to 3 form the ring at z0 and 4 to 7 the ring at z1. Each pass adds one edge of
      // either ring and one joining them, 12 in total; the modulo closes the rings, so k = 3 links
      // corner 3 to 0 and 7 to 4.
      for (int k = 0; k < 4; ++k) {
        box.push_back({c[k], c[(k + 1) % 4]});
        box.push_back({c[k + 4], c[(k + 1) % 4 + 4]});
        box.push_back({c[k], c[k + 4]});
      }
      // With -X as right and Y as up the view looks along +Z. The tilted up vector (0, 0.8, 0.6)
      // turns that into (0, -0.6, 0.8), forward and down.
      const std::vector<PreviewView> views = {
          {"side (from +X)", -Z, Y, false, {}, 1.2f, false, 900, 300},
          {"top", -Z, -X, false, {}, 1.2f, false, 900, 300},
          {"from the start", -X, Y, true, {0, 5, -70}, 1.05f, false, 640, 480},
          {"from above the start", -X, glm::normalize(glm::vec3(0, 0.8f, 0.6f)), true, {0, 30, -66}, 1.1f, false, 640, 480},
      };
      ok = writeMeshPreview((dir / (name + "_a.png")).string(), mesh, set, stationLight, {views[0], views[1]}, box);
      // The call stands before "&& ok" so that the second image is attempted even when the first
      // one failed.
      ok = writeMeshPreview((dir / (name + "_b.png")).string(), mesh, set, stationLight, {views[2], views[3]}) && ok;
    } else {
      ok = writeMeshPreview((dir / (name + ".png")).string(), mesh, set, worldLight, objectViews);
    }
    if (!ok) throw std::runtime_error("cannot write preview of " + name);
  }
}

// "48,128" -> {48, 128}; empty when any item is not a size from 16 to 1024.
std::vector<int> parseSizes(const std::string& text) {
  std::vector<int> sizes;
  std::istringstream items(text);
  for (std::string item; std::getline(items, item, ',');) {
    const int size = std::atoi(item.c_str());
    // Converting the number back and comparing rejects what atoi lets through: "48px" and "048"
    // both parse as 48 but differ from the text "48". One bad item discards the whole list.
    if (size < 16 || size > 1024 || std::to_string(size) != item) return {};
    sizes.push_back(size);
  }
  return sizes;
}
} // namespace

// Returns 2 for a bad command line, 1 when generating or writing throws, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: vorn_assetgen <asset dir> [--sheet <png>] [--previews <dir>] [--icons <dir> --icon-sizes <n,n,...>]"
              << std::endl;
    return 2;
  }
  const fs::path assetDir = argv[1];
  std::string sheetPath, previewDir, iconDir;
  std::vector<int> iconSizes;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--sheet") sheetPath = argv[i + 1];
    else if (flag == "--previews") previewDir = argv[i + 1];
    else if (flag == "--icons") iconDir = argv[i + 1];
    else if (flag == "--icon-sizes") {
      iconSizes = parseSizes(argv[i + 1]);
      if (iconSizes.empty()) {
        std::cerr << "vorn_assetgen: bad icon sizes " << argv[i + 1] << std::endl;
        return 2;
      }
    } else {
      std::cerr << "vorn_assetgen: unknown option " << flag << std::endl;
      return 2;
    }
  }
  // Checked after the loop because the two flags may come in either order, and before any
  // generation starts.
  if (!iconDir.empty() && iconSizes.empty()) {
    std::cerr << "vorn_assetgen: --icons needs --icon-sizes" << std::endl;
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    const Mesh ship = buildShip(), container = buildContainer(), station = buildStation();
    const Mesh field = buildField(), cube = buildCube();
    // Holds pointers to the meshes above, which must outlive this list.
    const std::vector<std::pair<std::string, const Mesh*>> models = {
        {"spaceship", &ship}, {"container", &container}, {"space_station_modules", &station}, {"field", &field}, {"cube", &cube}};
    for (const auto& [name, mesh] : models) {
      const std::string text = objText(*mesh, name + ": " + std::to_string(mesh->triangleCount()) + " triangles");
      writeFile(assetDir / "models" / (name + ".obj"), text.data(), text.size());
      std::cout << "assetgen: models/" << name << ".obj " << mesh->triangleCount() << " triangles" << std::endl;
    }

    // Texture sets and sky faces, largest jobs first.
    TextureSet shipSet, containerSet, stationSet, fieldSet;
    std::vector<WrittenMap> shipMaps, containerMaps, stationMaps, fieldMaps;
    // Sized up front so each sky job assigns its own element; appending from several threads would
    // need a lock and a fixed order.
    std::vector<WrittenMap> skyMaps(6);
    // The jobs capture local variables by reference and each fills its own, so they need no
    // locking among themselves. The sets are kept after writing because the icon and the previews
    // use them.
    std::vector<std::function<void()>> jobs = {
        [&] { stationSet = paintStationTextures(); stationMaps = writeSet(assetDir, stationSet); },
        [&] { shipSet = paintShipTextures(); shipMaps = writeSet(assetDir, shipSet); },
    };
    for (int face = 0; face < 6; ++face) {
      // The face is captured by value, since the loop variable is gone by the time the job runs.
      jobs.push_back([&, face] {
        const Image image = renderSkyFace(face, kSkyFaceSize);
        EncodedTexture encoded = encodeTexture(image, BlockFormat::BC1, MapKind::Colour);
        const std::vector<uint8_t> bytes = ddsBytes(encoded);
        writeFile(assetDir / "textures" / "cubemap" / (std::string(kCubeFaceNames[size_t(face)]) + ".dds"), bytes.data(), bytes.size());
        skyMaps[size_t(face)] = {kCubeFaceNames[size_t(face)], std::move(encoded)};
      });
    }
    jobs.push_back([&] { containerSet = paintContainerTextures(); containerMaps = writeSet(assetDir, containerSet); });
    jobs.push_back([&] { fieldSet = paintFieldTextures(); fieldMaps = writeSet(assetDir, fieldSet); });
    // The sounds, each on its own: the smallest jobs, last.
    const std::vector<SoundRecipe>& sounds = soundRecipes();
    std::vector<size_t> soundFrames(sounds.size());
    // The sound jobs do not go through writeFile, so their directory is made here before they
    // start.
    fs::create_directories(assetDir / "sounds");
    for (size_t i = 0; i < sounds.size(); ++i) {
      jobs.push_back([&, i] {
        const Samples samples = sounds[i].make();
        writeWav((assetDir / "sounds" / (std::string(sounds[i].name) + ".wav")).string(), samples);
        soundFrames[i] = samples.size();
      });
    }
    // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1; a
    // 16-thread machine gets 4.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // Blocks until every job has finished. If one failed, this throws and the sheet, icons and
    // previews are skipped.
    runJobs(jobs, threads);
    // Printed after the jobs, so the lines come in recipe order whichever thread finished first.
    for (size_t i = 0; i < sounds.size(); ++i)
      std::printf("assetgen: sounds/%s.wav %.2f s\n", sounds[i].name, double(soundFrames[i]) / kSampleRate);
    const double generated = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: asset tree written to %s in %.2f s on %u threads\n", assetDir.string().c_str(), generated, threads);

    if (!sheetPath.empty()) {
      std::vector<SheetRow> rows;
      auto rowOf = [](const std::string& label, const std::vector<WrittenMap>& maps) {
        SheetRow row{label, {}};
        for (const WrittenMap& m : maps) row.tiles.push_back(tileOf(m));
        return row;
      };
      rows.push_back(rowOf("spaceship", shipMaps));
      rows.push_back(rowOf("container", containerMaps));
      rows.push_back(rowOf("station", stationMaps));
      rows.push_back(rowOf("field", fieldMaps));
      // The sky row has to stay last, because the sky cross below takes its faces from
      // rows.back().
      rows.push_back(rowOf("sky", skyMaps));
      if (!writeContactSheet(sheetPath, rows, 200)) throw std::runtime_error("cannot write " + sheetPath);
      // Sits inside the sheet branch as it reuses the decoded tiles, so the cross is written only
      // when both --sheet and --previews are given.
      if (!previewDir.empty()) writeSkyCross((fs::path(previewDir) / "sky_cross.png").string(), rows.back().tiles);
      std::cout << "assetgen: contact sheet " << sheetPath << std::endl;
    }
    if (!iconDir.empty()) {
      fs::create_directories(iconDir);
      for (const int size : iconSizes) {
        const std::string path = (fs::path(iconDir) / ("vorn_" + std::to_string(size) + ".png")).string();
        if (!writeIcon(path, ship, shipSet, size)) throw std::runtime_error("cannot write " + path);
      }
      std::cout << "assetgen: icons in " << iconDir << std::endl;
    }
    if (!previewDir.empty()) {
      // The force field as the game stretches it, so its hexagons show their real shape.
      Mesh stretchedField = field;
      // Scales a copy, so the field mesh and the model file already written keep their own size.
      for (Vertex& v : stretchedField.vertices) v.position *= glm::vec3(50.0f, 2.0f, 10.0f);
      // The two lists must match entry by entry. The cube has no texture set and is left out.
      writePreviews(previewDir, {{"spaceship", &ship}, {"container", &container}, {"space_station_modules", &station}, {"field", &stretchedField}},
                    {&shipSet, &containerSet, &stationSet, &fieldSet});
      std::cout << "assetgen: model previews in " << previewDir << std::endl;
    }
  } catch (const std::exception& e) {
    std::cerr << "vorn_assetgen: " << e.what() << std::endl;
    return 1;
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("assetgen: done in %.2f s\n", total);
  return 0;
}
