#pragma once
// Fixture of the shift, rotation and holiday tests: a fresh company database with this area's
// tables and a few helpers to seed and read rows.
#include "common/QtPrinters.h"
#include "common/TestDb.h"
#include "controls/nLabel.h"
#include "core/mFormas.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "engine/SchemaShifts.h"

#include <QDate>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QStringList>

#include <ostream>

inline QDate D(int y, int m, int d) { return QDate(y, m, d); }

// What is wrong with a borderless dialog's title: empty when the dialog has no frame of the
// system's and its title label is the caption band itself, not a second title under the band.
inline QString faltaBandaDeTitulo(const QWidget* d, const QString& titulo)
{
    if (!(d->windowFlags() & Qt::FramelessWindowHint)) return QStringLiteral("a system frame");
    for (const nLabel* l : d->findChildren<nLabel*>())
        if (l->Caption() == titulo)
            return l->geometry() == QRect(0, 0, d->width(), mFormas::kCaptionHeight)
                       ? QString()
                       : QStringLiteral("title label under the band at %1").arg(l->y());
    return QStringLiteral("no title label");
}

class ShiftsDbTest : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kvtest::DbTest::registerSchema();
        kv::schema::registerShifts(kv::schema::catalogue());
    }

    void addEmployee(long ntrab, int rol = 0, bool vigente = true, int ccto = 1, int dep = 1,
                     const QString& grupos = QString())
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NROLCVE, "
                                               "NCCTO, NDEP, NGRUPOS, NDIASDESC) VALUES (?, ?, ?, ?, ?, ?, ?, 'NNNNNSS')"),
                                {qlonglong(ntrab), QStringLiteral("PEREZ/LOPEZ/JUAN %1").arg(ntrab), vigente ? 1 : 0,
                                 rol, ccto, dep, grupos}),
                  1)
            << cnn().lastError().description.toStdString();
    }

    // One day of a rotation's calendar, worked on shift 1 or rested.
    void addRolDia(int rol, const QDate& d, bool descanso)
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, Rol_Turno, "
                                               "Rol_Color) VALUES (?, ?, 0, ?, 1, 1)"),
                                {rol, d, descanso}),
                  1)
            << cnn().lastError().description.toStdString();
    }

    void addMov(long emp, const QDate& d, const QString& mask, const QString& turnos = QString())
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, "
                                               "Mov_Usuario, Mov_Fecha, Mov_Turnos, Mov_Horarios, Mov_Docto, "
                                               "Mov_Secuencia) VALUES (?, ?, ?, 1, ?, ?, '', '', '')"),
                                {qlonglong(emp), d.startOfDay(), mask, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), turnos}),
                  1)
            << cnn().lastError().description.toStdString();
    }

    // "yyyy-MM-dd MASK" per row of the employee, oldest first.
    QStringList movs(long emp, bool withTurnos = false)
    {
        QStringList out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT Mov_FIni, Mov_Dia, Mov_Turnos FROM [MOVIMIENTOS DESCANSOS] "
                                                  "WHERE Mov_EmpCve = ? ORDER BY Mov_FIni"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext()) {
            QString s = rs.toDate(QStringLiteral("Mov_FIni")).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                + rs.text(QStringLiteral("Mov_Dia"));
            if (withTurnos) s += QLatin1Char(' ') + rs.text(QStringLiteral("Mov_Turnos"));
            out << s;
        }
        return out;
    }

    // Every message box shown so far, for failure messages.
    std::string shown() { return boxes().prompts().join(QStringLiteral(" || ")).toStdString(); }

    long count(const QString& sql)
    {
        return cnn().scalar(sql).toLongLong();
    }
};
