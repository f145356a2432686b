/*
 * Turns a rotation's shift list into the single text column that stores it and back, and saves or
 * deletes the rotation's rows. Saving builds that text and tries an update by key before an
 * insert. Deleting first asks GeneraRoles whether the rotation is in use, then asks the user, and
 * removes the calendar and the rotation in one transaction.
 */
#include "engine/CatalogoRoles.h"

#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "engine/DescansosSql.h"
#include "engine/GeneraRoles.h"

namespace CatalogoRoles {

using kv::descansos::ejecutar;

namespace {
const QString kModulo = QStringLiteral("VAR_GENROLES");
}

QString textoTurnos(const QList<TurnoRol>& turnos)
{
    // The mask is appended after the arg() calls because its place in the text is fixed: seven
    // characters, one per weekday.
    QStringList e;
    for (const TurnoRol& t : turnos)
        if (t.turno > 0) e << QStringLiteral("%1|%2|").arg(t.turno).arg(t.periodo) + t.mascara.leftJustified(7, QLatin1Char(' '), true);
    return e.join(QLatin1Char(','));
}

QList<TurnoRol> leeTurnos(const QString& texto)
{
    QList<TurnoRol> out;
    for (const QString& e : texto.split(QLatin1Char(','))) {
        if (e.trimmed().isEmpty()) continue;
        // a and b are the first and second bar, -1 when absent. In "3|2|NNNNNSS" they are 1 and 3,
        // so the period is the one character between them. A bare "3" gives shift 3 with period 0
        // and an empty mask.
        const int a = int(e.indexOf(QLatin1Char('|'))), b = a < 0 ? -1 : int(e.indexOf(QLatin1Char('|'), a + 1));
        TurnoRol t;
        t.turno = e.left(a < 0 ? e.size() : a).trimmed().toInt();
        if (a >= 0) t.periodo = e.mid(a + 1, b < 0 ? -1 : b - a - 1).trimmed().toInt();
        // Not trimmed, since a character's position is its weekday and a leading blank counts.
        if (b >= 0) t.mascara = e.mid(b + 1);
        out << t;
    }
    return out;
}

QString periodoTexto(int periodo)
{
    switch (periodo) {
    case 1: return QStringLiteral("Diario");
    case 2: return QStringLiteral("Semanal");
    case 3: return QStringLiteral("Mensual");
    default: return QString();
    }
}

int periodoNumero(const QString& texto)
{
    // Searches with periodoTexto, so both directions share one set of names; case must match.
    for (int p = 1; p <= 3; ++p)
        if (texto.trimmed() == periodoTexto(p)) return p;
    return 0;
}

QString nombresDias(const QString& mascara)
{
    static const char* const kDias[] = {"Lun", "Mar", "Mier", "Jue", "Vie", "Sab", "Dom"};
    QStringList out;
    for (int i = 0; i < 7 && i < mascara.size(); ++i)
        if (mascara[i] == QLatin1Char('S')) out << QString::fromLatin1(kDias[i]);
    return out.join(QLatin1Char(','));
}

bool grabar(int clave, const QString& descripcion, const QList<TurnoRol>& turnos, int diasT, int diasD,
            const QDate& inicioProgramacion)
{
    if (clave <= 0) return false;
    const QDate cero = Sql::zeroDate();
    // The key goes last because both statements below bind this same list.
    const QVariantList valores{descripcion, cero, cero, textoTurnos(turnos), diasT, diasD,
                               inicioProgramacion.isValid() ? inicioProgramacion : cero, clave};
    const long n = ejecutar(kv::cnn(),
                            QStringLiteral("UPDATE [CATALOGO DE ROLES] SET ROL_DESC = ?, Rol_Fini = ?, Rol_Ffin = ?, Rol_Turnos = ?, "
                                           "Rol_DiasT = ?, Rol_DiasD = ?, Rol_Finiprog = ? WHERE ROL_CVE = ?"),
                            valores, kModulo, QStringLiteral("nBarra1_Grabar"));
    // -1 is a failed update and ends here; only 0, no row with that key, goes on to the insert.
    if (n != 0) return n > 0;
    return ejecutar(kv::cnn(),
                    QStringLiteral("INSERT INTO [CATALOGO DE ROLES] (ROL_DESC, Rol_Fini, Rol_Ffin, Rol_Turnos, Rol_DiasT, Rol_DiasD, "
                                   "Rol_Finiprog, ROL_CVE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    valores, kModulo, QStringLiteral("nBarra1_Grabar"))
        == 1;
}

bool borrar(int clave)
{
    QString motivo;
    if (GeneraRoles::rolEnUso(clave, &motivo)) {
        kv::MsgBox(motivo, kv::vbExclamation);
        return false;
    }
    if (kv::MsgBox(QStringLiteral("¿Está seguro de borrar este rol de descansos?"), kv::vbQuestion | kv::vbYesNo) != kv::vbYes)
        return false;
    // Zero deleted rows is success, so a rotation without calendar rows can be deleted; a failure
    // in the first statement skips the second.
    return kv::inTransaction(kv::cnn(), [&] {
        return ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = ?"), {clave}, kModulo,
                        QStringLiteral("nBarra1_Baja"))
                >= 0
            && ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [CATALOGO DE ROLES] WHERE ROL_CVE = ?"), {clave}, kModulo,
                        QStringLiteral("nBarra1_Baja"))
                >= 0;
    });
}

} // namespace CatalogoRoles
