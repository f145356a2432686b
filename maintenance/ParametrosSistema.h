#pragma once
// The company-wide settings the settings screen "Parámetros del sistema" shows: each with the
// caption and the tab the messages and the routines that read it give, the kind of value it
// holds and the table its readers read it from. What is shown is what is stored; a save writes
// only the settings whose value the clerk changed, each through the writer of its table.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kv::maintenance::parametros {

// The window's title, as the messages name it.
inline const QString kTitulo = QStringLiteral("Parámetros del sistema");
// The tabs, as the messages that send the clerk there name them; "" is the part above the tabs.
inline const QString kGeneral;
inline const QString kConceptos = QStringLiteral("Conceptos");
inline const QString kPrenomina = QStringLiteral("Prenómina");
inline const QString kVacaciones = QStringLiteral("Vacaciones");
inline const QString kRelojChecador = QStringLiteral("Reloj checador");
inline const QString kRespaldos = QStringLiteral("Respaldos");
inline const QString kKiosko = QStringLiteral("Kiosko Web Paylorn");
const QStringList& Pestanas();

enum class Tipo {
    Concepto,   // a payroll concept of the concept catalogue; 0 = none
    Incidencia, // an incidence kind of the incidence catalogue; 0 = none
    Entero,     // a whole number (minutes, a year)
    Importe,    // a number with two decimals
    Hora,       // a time of day kept as hours × 100 + minutes
    Texto,
    Seleccion,  // a list of numbers and ranges, "1,3,5-12"
    Archivo,    // a file the program writes
    Carpeta,
    Casilla,    // a check: its stored value on and off
    Lista,      // one of the items, kept as the item's value
};

// Where its readers find it: [Configuracion de Empresa] through the company settings object, or
// the company-wide rows (user 0) of REGISTRO.
enum class Tabla { Empresa, Registro };

struct Parametro {
    QString id;
    Tabla tabla = Tabla::Empresa;
    Tipo tipo = Tipo::Concepto;
    QString pestana;
    QString caption;
    int columna = 0;  // the column of its tab it sits in
    int largo = 0;    // digits or characters (0: the kind's own)
    QString si, no;   // Casilla: the values stored on and off
    bool siVacio = false; // Casilla: a setting never stored reads as on
    QList<QPair<QString, QString>> opciones; // Lista: item text and stored value
    int edicion = -1; // shown only in this customer edition (-1: every one)
    QString filtro;   // Archivo: the file dialog's filter
};

// Every setting, in the order of its tab and column.
const QList<Parametro>& Todos();
const Parametro* Buscar(const QString& id);
// Offered in the open company's edition.
bool Visible(const Parametro& p);

// The stored text of a setting (empty when there is none).
QString Guardado(const Parametro& p);
// The value a box of its kind shows for a stored text: a number, a time, a check's state, an
// item's value or a text.
QVariant AControl(const Parametro& p, const QString& guardado);
// The text stored for what a box holds.
QString AGuardar(const Parametro& p, const QVariant& control);
// What the clerk changed: the box's value, as it would be stored, differs from the stored text
// the box was shown with (a value another workstation stored meanwhile is left alone).
bool Cambio(const Parametro& p, const QVariant& control, const QString& mostrado);

// Writes each setting through the writer of its table, in one transaction, and tells every
// workstation the company settings changed. False, with nothing written, after the first that
// could not be written (already reported); the name of that setting goes into `fallido`.
bool Grabar(const QList<QPair<QString, QString>>& valores, QString* fallido = nullptr);

} // namespace kv::maintenance::parametros
