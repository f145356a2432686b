#pragma once
// Fixture of the mass movement tests: a company with two shifts (1 with a lunch every day, 2
// straight through), user 7 signed in, and helpers to write and read day rows and audit rows.
#include "HorasFixture.h"

#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"

#include <ostream>

namespace kvtest {

struct CmAud {
    int tipo;
    long hora;
    double importe;
    bool operator==(const CmAud& o) const { return tipo == o.tipo && hora == o.hora && importe == o.importe; }
};
inline std::ostream& operator<<(std::ostream& os, const CmAud& a) { return os << "{" << a.tipo << "," << a.hora << "," << a.importe << "}"; }

class MovimientosTest : public kvtest::HorasTest {
protected:
    void SetUp() override
    {
        HorasTest::SetUp();
        if (IsSkipped()) return;
        Usuario().USER_ID = 7;
        // Shift 1 with a lunch every day; shift 2 straight through (no lunch).
        turno(1, "800|1700|1300|1400");
        turno(2, "800|1600|0|0");
    }
    void TearDown() override
    {
        Usuario().USER_ID = 0;
        if (!IsSkipped()) {
            ConfigEmpresa().Grabar(QStringLiteral("TURNO_POR"), QString());
            ConfigEmpresa().Leer(true);
        }
        cParametrosMotor::olvidar();
        HorasTest::TearDown();
    }
    void turno(int clave, const QString& h) { turnoDias(clave, QStringList(7, h)); }
    // A shift with each weekday's "entry|exit|lunch exit|lunch return", Monday first.
    void turnoDias(int clave, const QStringList& dias)
    {
        QString v;
        for (const QString& d : dias) v += QStringLiteral(",'") + d + QLatin1Char('\'');
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (%1,'T%1',0")
                 .arg(clave)
             + v + QLatin1Char(')'));
    }
    // A day row; cols "COL=value;COL=value".
    void dia(long emp, const QDate& d, const QString& cols)
    {
        QStringList c{QStringLiteral("REG_FCH"), QStringLiteral("REG_EMPCVE"), QStringLiteral("REG_TURNO")};
        QStringList v{QStringLiteral("'") + d.toString(Qt::ISODate) + QStringLiteral(" 00:00:00'"), QString::number(emp), QStringLiteral("1")};
        for (const QString& p : cols.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int i = int(p.indexOf(QLatin1Char('=')));
            const int j = int(c.indexOf(p.left(i)));
            if (j >= 0) v[j] = p.mid(i + 1);
            else {
                c << p.left(i);
                v << p.mid(i + 1);
            }
        }
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (") + c.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
             + v.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    // The named columns of a day row ("-" when there is no row).
    std::string fila(long emp, const QDate& d, const QString& cols)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                   {qlonglong(emp), d});
        if (rs.eof()) return "-";
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i) out << QString::number(rs.value(i).toDouble());
        return out.join(QLatin1Char(' ')).toStdString();
    }
    QList<CmAud> auditoria(long emp)
    {
        QList<CmAud> out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = ? ORDER BY Aud_FechaProc, Aud_Fecha, Aud_TipoMov"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext())
            out << CmAud{int(rs.toLong(QStringLiteral("Aud_TipoMov"))), long(rs.toLong(QStringLiteral("Aud_Hora"))),
                         rs.toDouble(QStringLiteral("Aud_Importe"))};
        return out;
    }
};

} // namespace kvtest
