// How entities report the outcome of the game.
#pragma once

class Engine;

class GameEvents {
public:
    explicit GameEvents(Engine* engine) : engine(engine) {}

    /// The ship was destroyed: the HUD shows the lost screen from the next frame on.
    void playerLost();
    /// The ship crossed the finish: the HUD shows the won screen from the next frame on.
    void playerWon();
    /// A new flight begins: its outcome will be said again.
    void reset() { decided = false; }

private:
    /// The first outcome only: the physics step it came in and the ship's health then.
    void announceDecision();

    Engine* engine;
    bool decided = false;
};
