#pragma once
// The start of a benchmark program that opens windows' machinery: the program's time zone, an
// offscreen application, a company home of its own unless one is given, and every message
// answered at once (printed, so a run that met one shows it).
#include "core/MsgBox.h"
#include "core/ZonaHoraria.h"

#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>

inline int principalBench(int argc, char** argv, const QString& home)
{
    kv::fijaZonaHoraria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", home.toUtf8());
    kv::setMsgBoxAnswerer([](const QString& prompt, int, const QString&) {
        fprintf(stderr, "mensaje: %s\n", qPrintable(prompt));
        return 1;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
