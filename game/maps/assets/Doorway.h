#pragma once
// A map exit: a rectangle of tiles leading to another map, with the tile where the avatar arrives
// there. It also carries the avatar's own tile across a battle or a window: then only
// nextMapPoint is set, the rectangle stays empty and futureMap "".
//
// Record form (one entry of the doorways field): seven fields joined by ",": left column, top
// row, width, height (tiles), target map name, arrival column, arrival row.
#include <string>

#include "maps/TilePoint.h"

class Doorway {
public:
    Doorway() = default;
    Doorway(double aX, double aY, double aWidth, double aHeight) : x(aX), y(aY), width(aWidth), height(aHeight) {}

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::string futureMap;
    TilePoint nextMapPoint;

    // True when x <= column < x + width and y <= row < y + height.
    bool containsTile(int aColumn, int aRow) const;
    // Reads a doorway record; missing or non-numeric numbers read as 0.
    void fromString(const std::string& aRecord);
};
