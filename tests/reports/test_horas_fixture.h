#pragma once
// The database fixture of the hours listings: every schema their bodies read, shifts, and the
// session left clean after each test.
#include "payroll/PrenominaFixture.h"

namespace kvtest {

// The pre-payroll fixture reads every schema the listings read too.
class HorasDbTest : public PrenominaDbTest {
protected:
    // A shift with the same day every weekday: "HHMM|HHMM|HHMM|HHMM" (entry, exit, meal exit,
    // meal return; empty meal slots for a continuous day).
    void turno(int clave, const QString& dia, int tolerancia = 0)
    {
        QString horario;
        for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'") + dia + QLatin1Char('\'');
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (%1,'T%1',%2")
                 .arg(clave)
                 .arg(tolerancia)
             + horario + QLatin1Char(')'));
    }
    // Company settings as "ID=VALUE", read again.
    void ajustes(std::initializer_list<const char*> lista)
    {
        for (const char* s : lista) {
            const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
            exec(QStringLiteral("DELETE FROM [CONFIGURACION DE EMPRESA] WHERE ID = ?"), {p[0]});
            exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"), {p[0], p[1]});
        }
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
    }
};

} // namespace kvtest
