#pragma once
// The balance-ledger vacation capture without its window: the days of a vacation go to its
// seventh days and ten buckets, every save or deletion charges or returns the bucket days in the
// ledger, and the marks follow the bucket coding. Save and delete run the row, the ledger, the
// history and the marks in one transaction; deleting asks for the approver's key.
#include "attendance/CapturaVacaciones.h"

#include <array>

namespace CapturaZeltamora {

namespace CV = CapturaVacaciones;

// Who approves deletions: users below the threshold and the approver himself are not asked.
// Settings VACAPROBADOR (default 24) and VACUMBRAL (default 20), company-wide.
struct Autorizacion {
    int aprobador = 24;
    int umbral = 20;
    static Autorizacion leer();
};
bool pideClave(int usuario, const Autorizacion& a);
// Empty when the user may delete with that key; else the refusal. A missing approver or an
// approver without a password refuses; the key is verified against the approver's login hash.
QString comprobarClave(int usuario, const QString& clave, const Autorizacion& a);

// Days of the span not given to seventh days or buckets.
double sinDistribuir(const CV::Vacacion& v);
// Checks of a typed value; each updates the row's derived values when it accepts.
CV::Aviso validarPrimerDia(int anioMostrado, const QList<CV::Vacacion>& otras, CV::Vacacion& fila, const QDate& valor);
CV::Aviso validarUltimoDia(CV::Vacacion& fila, const QDate& valor);
CV::Aviso validarSeptimos(CV::Vacacion& fila, int valor);
// Bucket k (0..9) with the value typed: above the shown balance when the employee has a ledger
// row, or more days than the span.
CV::Aviso validarCubeta(CV::Vacacion& fila, int k, double valor, bool conSaldos, const std::array<double, 10>& saldos);
// The commit's check: every day of the span distributed (empty when so).
QString comprobarDistribucion(const CV::Vacacion& v);

// Saves the vacation (replacing anterior when given): refused without access, with days left
// undistributed or over-distributed, or over another vacation. The ledger of the displayed year
// is charged with the change of each bucket.
bool grabar(long emp, const CV::Vacacion* anterior, const CV::Vacacion& nueva, int anioMostrado, int anioVacaciones, QString& error);
// Deletes the vacation and returns its bucket days; the session user's key check first.
bool borrar(long emp, const CV::Vacacion& v, int anioMostrado, int anioVacaciones, const QString& clave, QString& error);

} // namespace CapturaZeltamora
