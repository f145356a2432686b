/*
 * Finds a pay period by type, number and year and keeps the last one found for each type. Buscar
 * answers from that copy when it can, otherwise computes the dates or reads a table, and marks the
 * type as current for the getters. A failed search leaves the held periods and the current type as
 * they were. ActualizaPeriodoCAlculo writes the calculation dates and carries them into the held
 * copy.
 */
#include "core/tCatPeriodos.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tSqlMake.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

namespace {
// The session's year wins when it is above 0; with 0, or a type outside 1 to kTiposNomina, the
// company's IP_ANIO is used.
int anioDelTipo(int tipo)
{
    const int deSesion = tipo >= 1 && tipo <= tUsuarios::kTiposNomina ? Usuario().NOMINA_IPYEAR(tipo) : 0;
    return deSesion > 0 ? deSesion : ConfigEmpresa().IP_ANIO;
}
} // namespace

bool tCatPeriodos::Buscar(int tipo, int numero, int& anio, bool mostrarErrores)
{
    if (anio == 0) anio = anioDelTipo(tipo);
    const auto held = m_periodos.constFind(tipo);
    // One period per type is held, so asking a table type for 5, 6 and 5 again reads three times.
    // A held period is not compared with the table. Number 0 never counts as held.
    if (held != m_periodos.constEnd() && held->numero == numero && held->anio == anio && numero != 0) {
        m_tipo = tipo;
        return true;
    }

    Periodo p;
    p.numero = numero;
    p.anio = anio;
    // Fills a whole calendar month: 2 of 2024 runs from 1 to 29 February. A number outside 1 to 12
    // shows its message even with mostrarErrores false.
    auto porMes = [&](const QString& nombre) {
        if (numero < 1 || numero > 12) {
            kv::MsgBox(QStringLiteral("Número de mes no corresponde."), kv::vbExclamation, QStringLiteral("Períodos"));
            return false;
        }
        p.mes = numero;
        p.nom = nombre;
        p.feci = QDate(anio, numero, 1);
        p.fecf = QDate(anio, numero, p.feci.daysInMonth());
        return true;
    };

    switch (tipo) {
    case 7:
        if (!porMes(QStringLiteral("Nómina de provisiones de ") + RutinasAsistencia::Mes2Str(numero, 2) + QStringLiteral(" de ")
                    + QString::number(anio)))
            return false;
        break;
    case 11:
        if (!porMes(QStringLiteral("Acumulado mensual ") + RutinasAsistencia::Mes2Str(numero, 2) + QStringLiteral(" de ")
                    + QString::number(anio)))
            return false;
        break;
    case 14:
        p.nom = QStringLiteral("Acumulado anual de ") + QString::number(anio);
        p.feci = QDate(anio, 1, 1);
        p.fecf = QDate(anio, 12, 31);
        break;
    // These types are accepted with number and year alone; name, month and dates stay empty.
    case 12:
    case 13:
        break;
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10: {
        // The [CATALOGO PERIODOS] query has no year condition, so it may serve only the type's own
        // current year. Two editions read the history table for that year too.
        const bool actual = anio == anioDelTipo(tipo) && Insta::swEmpresa != Insta::kEdicion125 && Insta::swEmpresa != Insta::kEdicionZeltamora;
        const QString sql = actual ? QStringLiteral("SELECT * FROM [CATALOGO PERIODOS] where IPTIPO=%1 AND IPNO=%2").arg(tipo).arg(numero)
                                   : QStringLiteral("SELECT * FROM [HISTORICO DE PERIODOS] where IPTIPO=%1 AND IPNO=%2 AND IPYEAR = %3")
                                         .arg(tipo).arg(numero).arg(anio);
        nRecordset rs;
        for (;;) {
            rs = kv::cnn().open(sql);
            if (rs.ok()) break;
            if (ManejaError(QStringLiteral("tCatPeriodos"), QStringLiteral("Buscar"), sql) != kv::vbRetry) return false;
        }
        if (rs.eof()) {
            if (mostrarErrores)
                kv::MsgBox(QStringLiteral("Número de período no encontrado: %1 - %2.").arg(tipo).arg(numero), kv::vbExclamation,
                           QStringLiteral("Períodos"));
            return false;
        }
        p.nom = rs.text(QStringLiteral("IPNOM"));
        p.mes = int(rs.toLong(QStringLiteral("IPMES")));
        if (actual) p.mesp = rs.text(QStringLiteral("IPMESP")).trimmed();
        p.feci = rs.toDate(QStringLiteral("IPFECI"));
        p.fecf = rs.toDate(QStringLiteral("IPFECF"));
        // A stored zero date means no calculation dates as well.
        for (auto [col, dst] : {std::pair {"IPFECIPRE", &p.feciPre}, std::pair {"IPFECFPRE", &p.fecfPre}}) {
            const QDate f = rs.toDate(QString::fromLatin1(col));
            *dst = Sql::isZeroDate(f) ? QDate() : f;
        }
        break;
    }
    default:
        kv::MsgBox(QStringLiteral("Todavía no se implementan estos tipos de nómina."), kv::vbInformation);
        return false;
    }
    m_periodos.insert(tipo, p);
    m_tipo = tipo;
    return true;
}

bool tCatPeriodos::ActualizaPeriodoCAlculo(int tipo, int numero, const QDate& inicio, const QDate& fin)
{
    tSqlMake m;
    m.Inicializa(QStringLiteral("CATALOGO PERIODOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("IPTIPO"), tipo, true, tSqlMake::Integer);
    m.AddKey(QStringLiteral("IPNO"), numero, true, tSqlMake::Integer);
    // An invalid date is stored as the zero date, which Buscar turns back into an invalid one.
    m.Add(QStringLiteral("IPFECIPRE"), inicio.isValid() ? inicio : Sql::zeroDate(), true, tSqlMake::Date);
    m.Add(QStringLiteral("IPFECFPRE"), fin.isValid() ? fin : Sql::zeroDate(), true, tSqlMake::Date);
    if (m.Execute() < 0) return false;
    const auto held = m_periodos.find(tipo);
    // The update names no year, so a held 2023 period 5 must stay untouched when the current year
    // is 2024.
    if (held != m_periodos.end() && held->numero == numero && held->anio == anioDelTipo(tipo)) {
        held->feciPre = Sql::isZeroDate(inicio) ? QDate() : inicio;
        held->fecfPre = Sql::isZeroDate(fin) ? QDate() : fin;
    }
    return true;
}
