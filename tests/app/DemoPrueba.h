#pragma once
// The demo company entered in the main window, as a clerk finds it, for the sweeps over every
// window: twelve employees, a week from the first of this month, the main window as on a
// 1366x768 screen. The areas are registered by the caller.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "app/MDIMain.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

namespace kvtest {

inline void entraDemo(MDIMain& main)
{
    ASSERT_TRUE(main.Iniciar(Arranque::Linea{}));
    main.resize(1366, 768 - 40 - 30);
    main.show();
    kvbench::Empresa datos;
    datos.empleados = 12;
    datos.inicio = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    datos.dias = 7;
    QString error;
    ASSERT_TRUE(Capturas::EntrarDemo(main, QStringLiteral("Demo-2026"), datos, error)) << error.toStdString();
}

} // namespace kvtest
