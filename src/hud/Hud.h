// The head-up display's state: health fraction and the outcome of the game.
#pragma once

class Hud {
public:
    void setHealth(float fraction) { health = fraction; }
    void setLost(bool value) { lost = value; }
    void setWon(bool value) { won = value; }

    float getHealth() const { return health; }
    bool isLost() const { return lost; }
    bool isWon() const { return won; }

private:
    float health = 1.0f;  ///< fraction of the ship's health, 0 to 1
    bool lost = false;
    bool won = false;
};
