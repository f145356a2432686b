/*
 * Moves production hours into the day records of a pre-payroll run. TraspasaDesglose first
 * rewrites the period's breakdown as production capture rows inside one transaction. The two
 * Calcula functions then walk an employee's entries by date: one charges them against the hours
 * the day already has, the other lets the first entry of a day replace the day's own data. Both
 * place further entries in the breakdown slots and stop with false when an entry has no day or no
 * slot.
 */
#include "payroll/prenomina/ProduccionPrenomina.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "production/produccion/Produccion.h"

namespace kv::payroll {

namespace prodpre {
const QString kModulo = QStringLiteral("REP_PRENOMINA");

// The position is the distance in days from the first day, so dias must hold one record per
// calendar day without gaps: with a first day on the 1st, the 4th is index 3. A date outside gives
// null.
DiaPrenomina* diaDe(std::vector<DiaPrenomina>& dias, const QDate& primerDia, const QDate& f)
{
    const qint64 i = primerDia.daysTo(f);
    return i >= 0 && i < qint64(dias.size()) ? &dias[size_t(i)] : nullptr;
}

// k is the next free slot and moves on only when the entry was placed. Hours of zero leave their
// half of the slot, centre and department included, as it was.
bool ponCasilla(DiaPrenomina& d, int& k, const kv::production::cProduccion& p)
{
    if (k >= int(d.Desglose.size())) return false;
    DesgloseDia& s = d.Desglose[size_t(k)];
    if (p.Uni1 > 0) {
        s.HorasNormales = p.Uni1;
        s.CentroCosto1 = p.Cencos1;
        s.Departamento1 = p.Depto1;
    }
    if (p.Uni2 > 0) {
        s.HorasExtrasDesglose = p.Uni2;
        s.CentroCosto2 = p.Cencos2;
        s.Departamento2 = p.Depto2;
    }
    s.Categoria = p.Categoria;
    ++k;
    return true;
}
} // namespace prodpre

bool TraspasaDesglose(const QDate& ini, const QDate& fin)
{
    const kv::sql::Donde donde(prodpre::kModulo, QStringLiteral("TraspasaDesglose"));
    const QVariantList rango {Sql::fechaParam(ini), Sql::fechaParam(fin)};
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT ATRAB, AINICIO, HORAS, HorasExtras, ACCTO, ADEP FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO] "
                                                  "WHERE AINICIO BETWEEN ? AND ? ORDER BY ATRAB, AINICIO, ACONS"),
                                   rango, donde);
    if (!rs.ok()) return false;
    rs.detach(); // the copies are written while the rows are walked
    nConnection& c = kv::cnn();
    if (!c.beginTrans()) return false;
    bool ok = kv::sql::ejecutar(c, QStringLiteral("DELETE FROM [CAPTURA DE PRODUCCION] WHERE CP_Fecha BETWEEN ? AND ? AND CP_Supervisor = 0"),
                                rango, donde) >= 0;
    // n numbers the rows across the whole period, not per employee. The first failed insert clears
    // ok, which ends the loop and leads to the rollback.
    for (long n = 1; ok && !rs.eof(); rs.moveNext(), ++n) {
        const double h = rs.toDouble(QStringLiteral("HORAS")), hx = rs.toDouble(QStringLiteral("HorasExtras"));
        const int cc = int(rs.toLong(QStringLiteral("ACCTO"))), dp = int(rs.toLong(QStringLiteral("ADEP")));
        ok = kv::sql::ejecutar(c,
                               QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_Supervisor, CP_Consec1, CP_Consec2, CP_Fecha, CP_EMPCVE, "
                                              "CP_Uni1, CP_Cc1, CP_Dp1, CP_Uni2, CP_Cc2, CP_Dp2, CP_Cat, CP_Turno, CP_Usuario, CP_Modificado) "
                                              "VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?)"),
                               {qlonglong(n), qlonglong(n), Sql::fechaParam(rs.toDate(QStringLiteral("AINICIO"))),
                                rs.toLong(QStringLiteral("ATRAB")), h, h > 0 ? cc : 0, h > 0 ? dp : 0, hx, hx > 0 ? cc : 0,
                                hx > 0 ? dp : 0, false},
                               donde) >= 0;
    }
    if (!ok) {
        c.rollbackTrans();
        return false;
    }
    return c.commitTrans();
}

bool CalculaProduccionDesglose(kv::production::cProduccion& p, std::vector<DiaPrenomina>& dias, const QDate& primerDia)
{
    if (!p.hayEntrada()) return true;
    QDate fecha;
    int k = 0;
    double resto1 = 0, resto2 = 0;
    DiaPrenomina* d = nullptr;
    for (; p.hayEntrada(); p.MoveNext()) {
        d = prodpre::diaDe(dias, primerDia, p.Fecha);
        if (!d) return false;
        // A change of date restarts the slots and the remaining hours, so the entries have to
        // arrive grouped by date.
        if (p.Fecha != fecha) {
            fecha = p.Fecha;
            k = 0;
            resto1 = d->HorasTrabajadas;
            resto2 = d->HorasExtras;
        }
        resto1 -= p.Uni1;
        resto2 -= p.Uni2;
        // An entry for the day's own centre and department takes no slot, and its hours go back to
        // the remainder. With 8 hours worked, 3 elsewhere leave 5; 2 more at the own centre go
        // down to 3 and return to 5.
        if ((p.Cencos1 == d->CentroCosto && p.Depto1 == d->Departamento) ||
            (p.Cencos2 == d->CentroCosto && p.Depto2 == d->Departamento)) {
            resto1 += p.Uni1;
            resto2 += p.Uni2;
            continue;
        }
        if (!prodpre::ponCasilla(*d, k, p)) return false;
    }
    if (d && (resto1 > 0 || resto2 > 0)) {
        if (k >= int(d->Desglose.size())) return false;
        DesgloseDia& s = d->Desglose[size_t(k)];
        s.HorasNormales = resto1;
        s.HorasExtrasDesglose = resto2;
        s.CentroCosto1 = d->CentroCosto;
        s.Departamento1 = d->Departamento;
    }
    return true;
}

bool CalculaProduccionCaptura(kv::production::cProduccion& p, std::vector<DiaPrenomina>& dias, const QDate& primerDia,
                              bool ignorarHoras)
{
    if (!p.hayEntrada()) return true;
    // Overtime is cleared on all the days beforehand, so afterwards it comes from the capture
    // alone.
    for (DiaPrenomina& d : dias) d.HorasExtras = d.HorasExtrasDescanso = 0;
    QDate fecha;
    int k = 0;
    for (; p.hayEntrada(); p.MoveNext()) {
        DiaPrenomina* d = prodpre::diaDe(dias, primerDia, p.Fecha);
        if (!d) return false;
        if (p.Fecha != fecha) {
            fecha = p.Fecha;
            k = 0;
            // With ignorarHoras the hours already in the record stay, while category, centre and
            // department are still taken from the entry.
            if (p.Uni1 > 0 && !ignorarHoras) d->HorasTrabajadas = p.Uni1;
            d->CategoriaProduccion = p.Categoria;
            d->CentroCosto = p.Cencos1;
            d->Departamento = p.Depto1;
            if (p.Uni2 > 0) {
                d->HorasExtras = p.Uni2;
                d->CentroCostoProduccion = p.Cencos2;
                d->DepartamentoProduccion = p.Depto2;
            }
            // The first entry of a date describes the day itself and uses no slot; the later ones
            // are compared with its centre and department.
            continue;
        }
        if (p.Cencos1 == d->CentroCosto && p.Depto1 == d->Departamento) continue;
        if (!prodpre::ponCasilla(*d, k, p)) return false;
    }
    return true;
}

} // namespace kv::payroll
