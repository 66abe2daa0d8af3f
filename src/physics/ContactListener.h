// What the physics world tells the owner of a body: reported contacts and trigger crossings.
#pragma once

class ContactListener {
public:
    virtual ~ContactListener() = default;
    /// A reported contact: called once per contact point with the running sum of normal impulses.
    virtual void onCollision(float force) {}
    /// The ship entered or left one of this owner's trigger planes (both report).
    virtual void onTrigger() {}
};
