/*
 * Stores an employee's wallet deposits and derives the balance from the deposit and spending
 * tables. A deposit is addressed by employee and date together, so an edit needs the date it was
 * stored under. The balance is summed afresh each time, then copied as text to the employee's
 * record. Writing or deleting a deposit leaves that copy as it was, so actualizaSaldo has to be
 * called afterwards.
 */
#include "personnel/MonederoAbonos.h"

#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tSqlMake.h"
#include "personnel/VA_EMPLEADOS.h"

#include <QRegularExpression>

namespace kv::personnel::monedero {

using kv::sql::Donde;

QList<Abono> leer(qint64 empleado)
{
    QList<Abono> out;
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("Select Fecha, Abono, MUsuario, MFecha from [Monedero Abonos] where NTRAB=? order by Fecha Desc"),
        {empleado}, Donde(kModulo, QStringLiteral("LlenaAbonos")));
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.toDate(QStringLiteral("Fecha")), rs.toDouble(QStringLiteral("Abono")),
                    int(rs.toLong(QStringLiteral("MUsuario"))), rs.toDateTime(QStringLiteral("MFecha"))});
    return out;
}

bool grabar(qint64 empleado, const QDate& original, const QDate& fecha, double abono, int usuario)
{
    const bool nuevo = !original.isValid();
    tSqlMake m;
    m.Inicializa(QStringLiteral("Monedero Abonos"), nuevo ? tSqlMake::Insert : tSqlMake::Update);
    m.AddKey(QStringLiteral("NTRAB"), empleado);
    // A deposit whose date was changed is found by the date it was stored under.
    m.AddKey(QStringLiteral("Fecha"), nuevo ? fecha : original, true, tSqlMake::Date);
    // Only an update sets the date as a value; for a new deposit the key above already carries it.
    if (!nuevo) m.Add(QStringLiteral("Fecha"), fecha, true, tSqlMake::Date);
    m.Add(QStringLiteral("Abono"), abono);
    m.Add(QStringLiteral("MUsuario"), usuario);
    m.Add(QStringLiteral("MFecha"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    const long filas = m.Execute(true, false);
    if (filas < 0) return false;
    // Zero rows is not a statement error: no deposit matched the key, so the user is told here.
    if (filas == 0) {
        kv::MsgBox(QStringLiteral("No se grabó el abono del %1: ya no existe en el monedero.")
                       .arg(original.toString(QStringLiteral("dd/MM/yyyy"))),
                   kv::vbExclamation, QStringLiteral("Kronvale"));
        return false;
    }
    return true;
}

long borrar(qint64 empleado, const QDate& fecha)
{
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [Monedero Abonos] WHERE NTRAB = ? AND Fecha = ?"),
                             {empleado, fecha}, Donde(kModulo, QStringLiteral("nGrid3_Delete")));
}

double saldo(qint64 empleado, bool* ok)
{
    const Donde donde(kModulo, QStringLiteral("ActualizaSaldo"));
    const QVariant abonos = kv::sql::escalar(QStringLiteral("Select Coalesce(Sum(Abono), 0) from [Monedero Abonos] where NTRAB=?"),
                                             {empleado}, donde);
    const QVariant consumos = kv::sql::escalar(
        QStringLiteral("Select Coalesce(Sum(NIMPORTE), 0) from [Monedero Consumos] where NTRAB=?"), {empleado}, donde);
    // Coalesce turns an empty sum into 0, so an invalid value means a failed read and not an empty
    // wallet. The result is meaningful only when ok is true.
    if (ok) *ok = abonos.isValid() && consumos.isValid();
    return RutinasAsistencia::FNredo2(abonos.toDouble() - consumos.toDouble());
}

bool actualizaSaldo(qint64 empleado)
{
    bool ok = false;
    const double s = saldo(empleado, &ok);
    // Stops before the update, so a partial sum never replaces the stored balance.
    if (!ok) return false;
    tSqlMake m;
    m.Inicializa(QStringLiteral("Catalogo Empleados"), tSqlMake::Update);
    m.AddKey(QStringLiteral("NTRAB"), empleado);
    // NDISP1 is a free text column; the club reader shows it as it is.
    m.Add(QStringLiteral("NDISP1"), QString::number(s, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
    return m.Execute(true, false) >= 0;
}

// Cuts two surnames off the front and puts them behind the rest: GARCIA/LOPEZ/ANA MARIA leaves ANA
// MARIA as the rest. A name without separators comes back followed by two blanks.
QString nombreMostrado(const QString& nombre)
{
    QString resto = nombre.toUpper().trimmed();
    QString partes[2];
    for (QString& parte : partes) {
        // A slash wins over a blank, so a surname of several words such as DE LA CRUZ stays whole
        // when slashes are used.
        int p = resto.indexOf(QLatin1Char('/'));
        if (p < 0) p = resto.indexOf(QLatin1Char(' '));
        if (p < 0) break;
        parte = resto.left(p);
        resto = resto.mid(p + 1).trimmed();
        VA_EMPLEADOS::QuitarCodigos(parte);
    }
    return resto + QLatin1Char(' ') + partes[0] + QLatin1Char(' ') + partes[1];
}

} // namespace kv::personnel::monedero
