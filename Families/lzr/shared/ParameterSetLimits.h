// The model's limits of the laser parameter-set values and the presence of the optional ones
// ("Features": "~LaserMarker." + value + ".min" / ".max", and the bools). A missing key gives the
// default named beside each reader.
#pragma once

class PrinterModel;

bool HasLaserMarker(const PrinterModel* model);           // "~LaserMarker", false
bool HasLaserMarkerWaveform(const PrinterModel* model);   // false
bool HasLaserMarkerLaserPower(const PrinterModel* model); // false
bool HasLaserMarkerPeriod(const PrinterModel* model);     // false

int GetLaserMarkerWaveformMinimum(const PrinterModel* model);      // 0
int GetLaserMarkerWaveformMaximum(const PrinterModel* model);      // 127
int GetLaserMarkerLaserPowerMinimum(const PrinterModel* model);    // 0
int GetLaserMarkerLaserPowerMaximum(const PrinterModel* model);    // 100
int GetLaserMarkerJumpDelayMinimum(const PrinterModel* model);     // 0
int GetLaserMarkerJumpDelayMaximum(const PrinterModel* model);     // 500
int GetLaserMarkerJumpSpeedMinimum(const PrinterModel* model);     // 100
int GetLaserMarkerJumpSpeedMaximum(const PrinterModel* model);     // 16000
int GetLaserMarkerMarkDelayMinimum(const PrinterModel* model);     // 0
int GetLaserMarkerMarkDelayMaximum(const PrinterModel* model);     // 500
int GetLaserMarkerMarkSpeedMinimum(const PrinterModel* model);     // 100
int GetLaserMarkerMarkSpeedMaximum(const PrinterModel* model);     // 16000
int GetLaserMarkerOnDelayMinimum(const PrinterModel* model);       // 30
int GetLaserMarkerOnDelayMaximum(const PrinterModel* model);       // 500
int GetLaserMarkerOffDelayMinimum(const PrinterModel* model);      // 30
int GetLaserMarkerOffDelayMaximum(const PrinterModel* model);      // 500
int GetLaserMarkerPolygonDelayMinimum(const PrinterModel* model);  // 0
int GetLaserMarkerPolygonDelayMaximum(const PrinterModel* model);  // 500
int GetLaserMarkerPassCountMinimum(const PrinterModel* model);     // 0
int GetLaserMarkerPassCountMaximum(const PrinterModel* model);     // 10
// From the periods: the longest period ("~LaserMarker.Period.max", 1000) gives the lowest
// frequency, the shortest (".min", 4) the highest; a period of 0 gives 0.
int GetLaserMarkerFrequencyMinimum(const PrinterModel* model);     // 1000
int GetLaserMarkerFrequencyMaximum(const PrinterModel* model);     // 250000
int GetLaserMarkerMaxVectorMinimum(const PrinterModel* model);     // 0
int GetLaserMarkerMaxVectorMaximum(const PrinterModel* model);     // 100000
int GetLaserMarkerPassLengthLimitMinimum(const PrinterModel* model);  // 0
int GetLaserMarkerPassLengthLimitMaximum(const PrinterModel* model);  // 100000
