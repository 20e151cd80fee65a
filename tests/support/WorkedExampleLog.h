#pragma once
// The worked example's session as the log file holds it (Windows-1252, CR LF):
// a session started on 5 July 2011 at 09:42 and completed. The unit tests and
// the window test driver both use it.

#include <string>

namespace lapwatch::test {

inline const std::string kWorkedExampleHeader =
    "\r\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\r\n";

// Every line after the header.
inline const std::string kWorkedExampleLines =
    "Einf\xFChrungsrunde: 14:05.37\r\n"
    "Setzzeit 1:       12:48.20\r\n"
    "Best\xE4tigung 1A:   12:49.05 (Strafpunkte: 8.5 Pkt.) (Zeitabweichung: +0.85 Sek.)\r\n"
    "Best\xE4tigung 2A:   12:47.90 (Strafpunkte: 3.0 Pkt.) (Zeitabweichung: -0.30 Sek.)\r\n"
    "Best\xE4tigung 3A:   12:48.20 (Strafpunkte: 0.0 Pkt.) (Zeitabweichung: =0.00 Sek.)\r\n"
    "Tankrunde 1+2:    27:13.44\r\n"
    "Setzzeit 2:       12:55.10\r\n"
    "Best\xE4tigung 1B:   12:55.61 (Strafpunkte: 5.1 Pkt.) (Zeitabweichung: +0.51 Sek.)\r\n"
    "Best\xE4tigung 2B:   12:54.98 (Strafpunkte: 1.2 Pkt.) (Zeitabweichung: -0.12 Sek.)\r\n"
    "Best\xE4tigung 3B:   12:55.10 (Strafpunkte: 0.0 Pkt.) (Zeitabweichung: =0.00 Sek.)\r\n"
    "Auslaufrunde:     15:02.03\r\n"
    "\r\n"
    "Strafpunkte Gesamt:    17.8 Pkt.\r\n"
    "Zeitabweichung Gesamt: 1.78 Sek.\r\n"
    "Gesamtzeit:            02h:39m:14s\r\n"
    "Durchschnitt:          97.0 km/h\r\n"
    "Roaming-Durchschnitt:  85.7 km/h\r\n"
    "---------------------------------- Session Ende -----------------------------------\r\n";

inline const std::string kWorkedExampleLog = kWorkedExampleHeader + kWorkedExampleLines;

}  // namespace lapwatch::test
