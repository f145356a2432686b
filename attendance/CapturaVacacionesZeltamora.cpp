/*
 * Holds the rules for a vacation whose span has to be split between seventh days and ten buckets,
 * and keeps a balance ledger in step with the stored row. While a row is typed, fila.dias is a
 * working figure, the days still to be distributed, recomputed after each accepted value. Saving
 * and deleting run their checks first and then hand CV a callback that charges the ledger inside
 * the same transaction as the row.
 */
#include "attendance/CapturaVacacionesZeltamora.h"

#include "attendance/SaldosVacaciones.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"

#include <cmath>

namespace CapturaZeltamora {

namespace RA = RutinasAsistencia;

namespace {

const QString kZSobrepasa = QStringLiteral("Está sobrepasando los días de vacaciones que indicó en la fecha inicial y final.");

bool zFechaVacia(const QDate& d)
{
    return !d.isValid() || Sql::isZeroDate(d);
}

double zCubetas(const CV::Vacacion& v)
{
    double b = 0;
    for (double d : v.cat) b += d;
    return b;
}

int zAjuste(const QString& clave, int porDefecto)
{
    bool ok = false;
    const int n = RA::RegisterGet(clave).trimmed().toInt(&ok);
    // Missing or non-numeric text, zero and negative numbers all fall back to the default.
    return ok && n > 0 ? n : porDefecto;
}

// Charges the displayed year's ledger with the change of each bucket.
bool zCargar(long emp, const std::array<double, 10>& antes, const std::array<double, 10>& despues, int anioMostrado, int anioVac)
{
    for (int k = 0; k < 10; ++k) {
        // Each side is rounded before subtracting, so successive edits add up to the rounded final
        // value: 0 to 1.4 charges 1 and 1.4 to 2.8 charges 2, together the 3 that deleting 2.8
        // gives back.
        const double dias = std::nearbyint(despues[size_t(k)]) - std::nearbyint(antes[size_t(k)]);
        if (dias != 0 && !SaldosVacaciones::actualizaSaldos(emp, anioMostrado, anioVac, k, dias)) return false;
    }
    return true;
}

} // namespace

Autorizacion Autorizacion::leer()
{
    Autorizacion a;
    a.aprobador = zAjuste(QStringLiteral("VACAPROBADOR"), 24);
    a.umbral = zAjuste(QStringLiteral("VACUMBRAL"), 20);
    return a;
}

bool pideClave(int usuario, const Autorizacion& a)
{
    // With the defaults, users 20 and 25 are asked, 19 is below the threshold and 24 is the
    // approver.
    return usuario >= a.umbral && usuario != a.aprobador;
}

QString comprobarClave(int usuario, const QString& clave, const Autorizacion& a)
{
    // Exempt users leave before the approver is looked up, so they can delete even when he has no
    // password.
    if (!pideClave(usuario, a)) return QString();
    if (!tUsuarios::TieneClave(a.aprobador)) return QStringLiteral("No hay un usuario autorizado para borrar vacaciones.");
    if (!tUsuarios::VerificaClave(a.aprobador, clave)) return QStringLiteral("La clave es incorrecta.");
    return QString();
}

double sinDistribuir(const CV::Vacacion& v)
{
    // From the 10th to the 16th is 7 days; 1 seventh day and 5 bucket days leave 1. A negative
    // result means more days were given out than the span holds.
    return v.diasSpan() - v.septimos - zCubetas(v);
}

CV::Aviso validarPrimerDia(int anioMostrado, const QList<CV::Vacacion>& otras, CV::Vacacion& fila, const QDate& valor)
{
    if (valor.year() != anioMostrado)
        return {QStringLiteral("Está tratando de capturar una vacación con una fecha de inicio que no pertenece al período %1.").arg(anioMostrado),
                true};
    CV::Aviso r;
    for (const CV::Vacacion& o : otras) {
        // fila still carries its old first day here, which is how the row recognises itself in the
        // list and is left out.
        if (o.vacia() || o.fecha == fila.fecha) continue;
        if (o.fecha == valor) return {QStringLiteral("No puede capturar dos veces la misma fecha."), true};
        const QDate fin = zFechaVacia(o.ffin) ? o.fecha : o.ffin;
        if (o.fecha <= valor && valor <= fin) {
            const QString dia = o.fecha.toString(QStringLiteral("dd/MM/yyyy"));
            r = {valor == fin ? QStringLiteral("La fecha de inicio coincide con la fecha final de la vacación capturada el día ") + dia +
                                    QStringLiteral(". Por favor verifique.")
                              : QStringLiteral("La fecha inicio está dentro de los días de vacación del día ") + dia +
                                    QStringLiteral(". Por favor verifique."),
                 true};
            break;
        }
    }
    // The derived values are filled in even when refused, as the row edit stays open.
    if (zFechaVacia(fila.fpag)) fila.fpag = valor;
    fila.fecha = valor;
    // The span shrinks to one day whatever it was, so a row with 6 days distributed shows -5 until
    // its last day is typed again.
    fila.ffin = valor;
    fila.dias = sinDistribuir(fila);
    return r;
}

CV::Aviso validarUltimoDia(CV::Vacacion& fila, const QDate& valor)
{
    if (!zFechaVacia(fila.fecha) && valor < fila.fecha)
        return {QStringLiteral("La fecha de fin de las vacaciones es menor a la fecha inicial. Por favor verifique."), true};
    // A span too short for the days already distributed is accepted here; dias goes negative and
    // comprobarDistribucion stops the save.
    fila.ffin = valor;
    fila.dias = sinDistribuir(fila);
    return {};
}

CV::Aviso validarSeptimos(CV::Vacacion& fila, int valor)
{
    if (valor < 0 || valor + zCubetas(fila) > fila.diasSpan()) return {kZSobrepasa, true};
    fila.septimos = valor;
    fila.dias = sinDistribuir(fila);
    return {};
}

CV::Aviso validarCubeta(CV::Vacacion& fila, int k, double valor, bool conSaldos, const std::array<double, 10>& saldos)
{
    if (k < 0 || k > 9) return {};
    if (conSaldos && valor > saldos[size_t(k)])
        return {QStringLiteral("Los días seleccionados son mayores el saldo, favor de veirificar."), true};
    CV::Vacacion prueba = fila;
    prueba.cat[size_t(k)] = valor; // checked with the value just typed
    if (valor < 0 || prueba.septimos + zCubetas(prueba) > prueba.diasSpan()) return {kZSobrepasa, true};
    fila.cat = prueba.cat;
    fila.dias = sinDistribuir(fila);
    return {};
}

QString comprobarDistribucion(const CV::Vacacion& v)
{
    // Rounding tolerates a small remainder: 0.4 left over passes, 0.6 is reported as 1 day.
    const double u = std::nearbyint(sinDistribuir(v));
    if (u > 0) return QStringLiteral("Falta por distribuir %1 día(s), favor de verificar.").arg(u);
    if (u < 0) return kZSobrepasa;
    return QString();
}

bool grabar(long emp, const CV::Vacacion* anterior, const CV::Vacacion& nueva, int anioMostrado, int anioVacaciones, QString& error)
{
    error.clear();
    // An empty row returns false with no message, so callers cannot take an empty error for
    // success.
    if (nueva.vacia()) return false;
    if (!CV::puedeModificar(emp)) {
        error = QStringLiteral("No tiene permisos para modificar datos de este empleado.");
        return false;
    }
    if (zFechaVacia(nueva.ffin) || nueva.ffin < nueva.fecha) {
        error = QStringLiteral("La fecha de fin de las vacaciones es menor a la fecha inicial. Por favor verifique.");
        return false;
    }
    error = comprobarDistribucion(nueva);
    if (!error.isEmpty()) return false;
    CV::Vacacion v = nueva;
    v.dias = 0;
    // A new vacation starts from zeros and charges all its days; a replaced one charges the
    // difference, so a bucket going from 3 to 5 charges 2.
    const std::array<double, 10> antes = anterior ? anterior->cat : std::array<double, 10>{};
    return CV::grabar(emp, anterior, v, error, false, RA::ReglaMarcas::Cubetas,
                      [&] { return zCargar(emp, antes, v.cat, anioMostrado, anioVacaciones); });
}

bool borrar(long emp, const CV::Vacacion& v, int anioMostrado, int anioVacaciones, const QString& clave, QString& error)
{
    error = comprobarClave(Usuario().USER_ID, clave, Autorizacion::leer());
    if (!error.isEmpty()) return false;
    // Going from v.cat to zeros gives negative charges, so v must carry the bucket days as they
    // were stored.
    return CV::borrar(emp, v, error, RA::ReglaMarcas::Cubetas,
                      [&] { return zCargar(emp, v.cat, std::array<double, 10>{}, anioMostrado, anioVacaciones); });
}

} // namespace CapturaZeltamora
