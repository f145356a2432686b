#pragma once
// The periods a user works on: for each payroll type in use, the period number that capture
// windows, reports and the pre-payroll take by default. Reads the period catalogue and stores
// the choice with the session user.
#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace kv::attendance::indicaciones {

inline constexpr int kTipos = 5;        // payroll types 1..5
inline constexpr int kMaxPeriodos = 98; // periods offered per type

struct Periodo {
    int numero = 0;
    int mes = 0;
    QString mesCodigo; // IPMESP as two characters
    QString nombre;
    // Month code shown in the grid: "Ultimo" for the last period of the month ("U").
    QString mesCodigoMostrado() const;
};

struct Tipo {
    QList<Periodo> periodos; // in number order, at most kMaxPeriodos
    int cuenta = 0;          // periods in the catalogue, offered or not
    int hoy = 0;             // the period that holds today's date (0 none)
    // The highest number offered (0 without periods) and the period of a number (nullptr none).
    int tope() const;
    const Periodo* buscar(int numero) const;
};

// Index 1..5 by payroll type; index 0 unused. False when the read failed (reported).
bool leer(std::array<Tipo, kTipos + 1>& tipos, const QDate& hoy = QDate::currentDate());
// The period number of the type whose dates hold the day; 0 when none (errors are silent).
int BuscaPeriodoSegunFechaActual(int tipo, const QDate& hoy = QDate::currentDate());
// A typed number held within the type's periods.
int ajustar(const Tipo& t, int numero);
// Stores the numbers (index 1..5) as the session user's current periods, writes them with the
// user, re-applies the rights of the process menu and closes the other windows.
void aceptar(const std::array<int, kTipos + 1>& numeros);

} // namespace kv::attendance::indicaciones
