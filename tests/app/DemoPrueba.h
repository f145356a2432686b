#pragma once
// The demo company entered in the main window, as a clerk finds it, for the sweeps over every
// window: twelve employees, a week from the first of this month, the main window as on a
// 1366x768 screen. The areas are registered by the caller (registraAreas).
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "app/MDIMain.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/Registro.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

namespace kvtest {

// The program as the menus open it: a normal start, no retry pauses, no question left waiting for
// a person, and every area's windows registered into registro, which outlives the windows.
inline void registraAreas(kv::Registro& registro)
{
    Globales::setRetryPause(0);
    kv::setModoInicio(kv::ModoInicio::Normal);
    MDIMain::setInteractivo(false);
    ASSERT_TRUE(Arranque::Registrar());
    Arranque::RegistrarAreas(registro);
}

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
