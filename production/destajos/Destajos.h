#pragma once
// Piecework without its windows: the configuration rows and their pay ranges, the user's period
// choice and its two group headers, the week's employee lines with their attendance letters,
// and the calculation that turns the week's figures into pay and saves it.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace kv::production::destajos {

inline constexpr int kDias = 7;   // Friday to Thursday
inline constexpr int kGrupos = 2; // 1 "Sacrificio", 2 "Corte"
inline constexpr int kMaxRangos = 10;
inline constexpr int kLineasDialogo = 6;

QString nombreGrupo(int grupo);

// ---- Pay ranges ----
struct Rango {
    double de = 0, a = 0, valor = 0;
};
// "from,to,value|..." read into at most `maximo` ranges.
QList<Rango> leerRangos(const QString& texto, int maximo = kMaxRangos);
// The text of the dialog's lines: a line is kept when one of its three numbers is above zero.
QString textoRangos(const QList<std::array<QString, 3>>& lineas);
// q times the value of the first range holding q; the search stops at the first range whose
// value is not above zero, and an amount of zero does not count. 0 when none pays.
double importe(const QList<Rango>& rangos, double q);

// ---- Configuration rows ----
struct Config {
    int id = 0;
    int grupo = 0;
    int ccto = 0, dep = 0;
    int puesto = 0;
    double disp1 = 0, disp2 = 0;
    QString rangos;
};
// The rows ordered by group (as the list shows them); false after a reported failure.
bool leerConfig(QList<Config>& filas, const QString& orden = QStringLiteral("GRUPO"));
// Writes the row: a new one (id 0) gets the highest ID plus 1, read and inserted in one
// transaction; the id written is left in c.id.
bool grabarConfig(Config& c);
bool borrarConfig(int id);
// The settings of the second tab.
int conceptoDestajo();
QString clasesSindicalizados();
bool grabarAjustes(const QString& concepto, const QString& clases);

// ---- The user's period ----
struct Eleccion {
    int tipo = 1;
    int periodo = 0;
};
QString claveEleccion(int usuario);
Eleccion eleccion(int usuario);
// Writes both group headers of the period (only the description when they exist) and the
// user's choice, in one transaction.
bool aceptarPeriodo(int usuario, int tipo, int periodo, const QString& descripcion);

// ---- The week ----
struct Semana {
    int tipo = 0, periodo = 0, anio = 0;
    QString nombre;
    QDate inicio, fin; // the period's dates
    QDate viernes() const { return inicio.addDays(-3); }
    QDate jueves() const { return fin.addDays(-3); }
};
struct Linea {
    long empleado = 0;
    QString nombre;
    QString categoria;
    int grupo = 0;
    int ccto = 0, dep = 0;
    QString rangos;
    std::array<QString, kDias> asistencia{};
    std::array<bool, kDias> variosMovimientos{};
    std::array<double, kDias> importes{};
    double total() const;
};
struct Bloque {
    Config config;
    QString categoria;
    QString ccdp; // "cc dp name"
    QList<Linea> lineas;
};
// The figures of the two groups, Friday to Thursday.
using Figuras = std::array<std::array<double, kDias>, kGrupos>;
struct CargaSemana {
    Semana semana;
    bool periodoExiste = false;
    Figuras figuras{};
    std::array<bool, kGrupos> hayEncabezado{};
    QList<Bloque> bloques;
};
// Reads the user's week: figures, configuration rows with their qualifying employees, letters
// and saved amounts.
bool cargar(int usuario, CargaSemana& c);
// The day captions of the week: "Vie.07" ... "Jue.13".
QStringList titulosDias(const QDate& viernes);

// Computes each line's amounts from the figures (Sunday earns the Saturday figure when the
// Saturday cell is empty, else nothing) and saves the week's headers and rows in one
// transaction; a failure leaves the saved week as it was.
void calcular(QList<Linea*>& lineas, const Figuras& figuras, int diaDomingo = 2);
bool guardarSemana(const Semana& s, const Figuras& figuras, const QList<Linea*>& lineas);

} // namespace kv::production::destajos
