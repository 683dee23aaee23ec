#pragma once
#include <QImage>
#include <QString>

// Turns the driver's pixel buffer (red, green, blue, alpha bytes, bottom row first) that was
// read into the bits of image into a normal top-down QImage; without alpha every pixel
// becomes opaque.
void convertPixelBuffer(QImage &image, bool alpha);

// Cuts the image down to the rectangle of its pixels that are not opaque white; an image
// that holds nothing else stays as it is.
void cropToContent(QImage &image);

// The size at which a view of windowWidth x windowHeight is rendered when a picture of
// width x height is asked for: never below the window's size, otherwise enlarged by the
// larger whole factor that fits; scaleBack tells that the picture must be scaled down
// to the asked size afterwards.
struct CaptureSize
{
    int width = 0;
    int height = 0;
    bool scaleBack = false;
};
CaptureSize captureSize(int width, int height, int windowWidth, int windowHeight);

// Whether a captured picture is cropped to its content: always when rasterised; in the
// ray-traced mode only in the fast rendering or when neither an environment texture nor
// the film effect gives the background a content of its own.
bool cropAfterCapture(bool rayTraced, bool fast, bool environmentTexture, bool imperfect);

// Steps after the driver filled image: conversion, cropping and scaling back to the asked
// width x height.
void finishCapture(QImage &image, bool alpha, bool crop, const CaptureSize &size, int width, int height);
