/*
 * Runs one flight in its own physics world. Laying out a course calls back into the spawn methods,
 * which create the bodies and hook their callbacks to fields here. While the world steps, those
 * callbacks and the finish trigger just record what happened. `runStep` then decides the outcome,
 * collects the events and drops the destroyed bodies last, since both earlier stages still read
 * them. `layOut` has to come before any `restart`, because spawning reads the models it stored.
 */
#include "world/CourseSimulation.h"

#include "entities/EntityAssets.h"
#include "bodies/StaticBodies.h"
#include "physics/BulletConversions.h"

#include <stdexcept>
#include <string>

CourseSimulation::CourseSimulation(bool quiet) : quiet(quiet), physicsWorld(!quiet) {}

CourseSimulation::CourseSimulation(CourseModels models, bool quiet, uint32_t number) : CourseSimulation(quiet) {
    layOut(models, number);
}

CourseSimulation::~CourseSimulation() { clear(); }

void CourseSimulation::layOut(CourseModels models, uint32_t course) {
    // `CourseModels` holds references and so cannot be assigned; `emplace` constructs it afresh,
    // and later restarts spawn from it.
    courseModels.emplace(models);
    number = course;
    layOutAgain();
}

// Resets the flight's state but removes no bodies: without `clear` first, new containers would be
// added behind the old ones.
void CourseSimulation::layOutAgain() {
    stepNumber = 0;
    shipDestroyed = false;
    finishCrossed = false;
    flightDecision = FlightDecision();
    stepEvents.clear();
    healthFraction = 1.0f;
    // The same draws in the same order as at the first layout: the containers sit and spin alike.
    layOutCourse(*this, number);
    // Gives the distance and position getters an answer before the first step; zero if the layout
    // spawned no ship.
    lastShipPosition = shipBody ? toGlm(shipBody->actor.globalPose().getOrigin()) : glm::vec3(0.0f);
}

void CourseSimulation::clear() {
    containers.clear();
    station.release();
    shipBody.reset();
}

// The old bodies must leave before their world is rebuilt, and the new ones can be spawned only
// after it.
void CourseSimulation::restart() {
    clear();
    physicsWorld.rebuild();
    layOutAgain();
}

void CourseSimulation::restart(uint32_t course) {
    number = course;
    restart();
}

void CourseSimulation::spawnShip() {
    shipBody = std::make_unique<ShipBody>(physicsWorld, courseModels->ship, modelPathOf("spaceship"));
    shipBody->logsHits = !quiet;
    shipBody->onHealthFraction = [this](float fraction) { healthFraction = fraction; };
    // Only marked here: a body leaves the world after the step's reports, never inside them.
    shipBody->health.onDeath = [this] { shipDestroyed = true; };
}

void CourseSimulation::spawnStation() {
    station = createMeshActor(physicsWorld, courseModels->station, modelPathOf("space_station_modules"),
                              stationTransform());
    addStationBounds(station, this);
}

void CourseSimulation::spawnContainer(const glm::vec3& position, const glm::vec3& spin) {
    const btTransform pose(btQuaternion::getIdentity(), toBullet(position));
    auto container = std::make_unique<Container>();
    container->body = std::make_unique<ContainerBody>(physicsWorld, courseModels->container,
                                                      modelPathOf("container"), pose, toBullet(spin));
    // The flag's address holds because each `Container` is its own heap object: growing the vector
    // moves only the pointers. The body itself is dropped later, in `runStep`.
    container->body->health.onDeath = [flag = &container->destroyed] { *flag = true; };
    containers.push_back(std::move(container));
}

void CourseSimulation::onTrigger() { finishCrossed = true; }

void CourseSimulation::step(const MovementKeys& keys, float seconds) {
    markStepStart();
    runStep(keys, seconds);
}

void CourseSimulation::markStepStart() { physicsWorld.markStepStart(); }

void CourseSimulation::runStep(const MovementKeys& keys, float seconds) {
    if (shipBody) {
        shipBody->steer(keys, seconds);
    }
    // Counted before the decision, so an outcome in the first step is recorded as step 1 and 0
    // stays free for undecided.
    ++stepNumber;
    shipDestroyed = false;
    finishCrossed = false;
    physicsWorld.step(seconds);
    decideStep();
    collectEvents();
    if (shipBody) {
        lastShipPosition = toGlm(shipBody->actor.globalPose().getOrigin());
    }
    // In spawn order, after the step's reports: the ship first, then the containers. Each removal
    // changes the order of the world's later pairs, so it happens at the same step on every run.
    if (shipDestroyed) {
        shipBody.reset();
    }
    for (const auto& container : containers) {
        if (container->destroyed && container->body) {
            container->body.reset();
        }
    }
}

void CourseSimulation::collectEvents() {
    stepEvents.clear();
    if (shipBody) {
        for (const ContactReport& report : physicsWorld.lastReports()) {
            if (report.involves(shipBody.get())) {
                // The damage the ship took: the report's impulse as a mean force over the step.
                stepEvents.push_back({FlightEvent::Kind::ShipHit, report.point, shipBody->meanForce(report.impulse)});
            }
        }
    }
    for (const auto& container : containers) {
        // `destroyed` stays set for good, while the body goes at the end of the step; testing both
        // reports each loss once.
        if (container->destroyed && container->body) {
            stepEvents.push_back({FlightEvent::Kind::ContainerDestroyed,
                                  toGlm(container->body->actor.globalPose().getOrigin())});
        }
    }
    if (shipDestroyed) {
        stepEvents.push_back({FlightEvent::Kind::ShipDestroyed, toGlm(shipBody->actor.globalPose().getOrigin())});
    }
}

void CourseSimulation::decideStep() {
    if (flightDecision.decided() || (!finishCrossed && !shipDestroyed)) {
        return;
    }
    // The finish wins over the ship's end in the same step, whichever the world reported first.
    flightDecision.outcome = finishCrossed ? Outcome::Won : Outcome::Lost;
    flightDecision.step = stepNumber;
    // A ship destroyed in this step is still held here, so its own health is read.
    flightDecision.health = shipBody ? shipBody->health.current() : 0.0f;
}

size_t CourseSimulation::containerCount() const {
    size_t live = 0;
    for (const auto& container : containers) {
        live += container->body ? 1 : 0;
    }
    return live;
}

// `i` counts live bodies, not spawn slots: with the second of three containers destroyed,
// `container(1)` is the third one spawned. `live` advances only past a body, so on a miss it holds
// the live total for the message.
const ContainerBody& CourseSimulation::container(size_t i) const {
    size_t live = 0;
    for (const auto& container : containers) {
        if (container->body && live++ == i) {
            return *container->body;
        }
    }
    throw std::out_of_range("no container " + std::to_string(i) + " of " + std::to_string(live));
}

std::vector<Transform> CourseSimulation::drawAt(float fraction) const {
    std::vector<Transform> poses;
    if (const std::optional<Transform> ship = drawnPose({BodyHandle::Kind::Ship}, fraction)) {
        poses.push_back(*ship);
    }
    for (size_t i = 0; i < containers.size(); ++i) {
        if (const std::optional<Transform> pose = drawnPose({BodyHandle::Kind::Container, i}, fraction)) {
            poses.push_back(*pose);
        }
    }
    return poses;
}

// Unlike in `container`, the index is the spawn slot, so a handle keeps meaning the same container
// after others are destroyed. An emptied slot or an index past the end gives no pose.
std::optional<Transform> CourseSimulation::drawnPose(const BodyHandle& body, float fraction) const {
    const DynamicBody* dynamic = nullptr;
    if (body.kind == BodyHandle::Kind::Ship) {
        dynamic = shipBody.get();
    } else if (body.index < containers.size()) {
        dynamic = containers[body.index]->body.get();
    }
    if (dynamic == nullptr) {
        return std::nullopt;
    }
    EntityTransform pose;
    dynamic->actor.readInterpolatedPose(pose, fraction);
    return pose.pose;
}
