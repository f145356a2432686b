#pragma once
// The installation record of the open company: [INSTALACION DE EMPRESA], one row. Read when a
// company is opened (with or without a login) and whenever a process changes it.
#include <QList>
#include <QString>
#include <QtGlobal>

class nConnection;

namespace Insta {

// The schema version this program expects in VERSION.
inline constexpr double VersionPrograma = 2023.191;

// Customer edition codes (swEmpresa); 0 is the standard product. Named after the customer where
// the company name that selects the edition is known, by number otherwise.
inline constexpr int kEdicionTorvex = 1;
inline constexpr int kEdicion2 = 2;
inline constexpr int kEdicion4 = 4;
inline constexpr int kEdicion5 = 5;
inline constexpr int kEdicion6 = 6;
inline constexpr int kEdicion15 = 15;
inline constexpr int kEdicion20 = 20;
inline constexpr int kEdicion23 = 23;
inline constexpr int kEdicion31 = 31;
inline constexpr int kEdicion34 = 34;
inline constexpr int kEdicion98 = 98;
inline constexpr int kEdicion99 = 99;
inline constexpr int kEdicion120 = 120;
inline constexpr int kEdicion121 = 121;
inline constexpr int kEdicion123 = 123;
inline constexpr int kEdicion124 = 124;
inline constexpr int kEdicion125 = 125;
inline constexpr int kEdicion403 = 403;
inline constexpr int kEdicion719 = 719;
inline constexpr int kEdicion720 = 720;
inline constexpr int kEdicion721 = 721;
inline constexpr int kEdicion731 = 731;
inline constexpr int kEdicionZeltamora = 751;

extern QString CIANOM;          // company name
extern qint16 swEmpresa;        // customer edition code, 0 = the standard product
extern QString Modulos;         // module flags, one "S"/"N" character per module
extern bool CIAMO12;            // module flag 12
extern bool modulo_KIOSKO;      // module flag 14: web kiosk
extern bool NominaIndustrial;   // industrial payroll
extern double VERSION;          // schema version of the database
extern double vPrograma;        // build of the program that last upgraded it
extern bool Leido;              // a row was read

// Edition code of a company name (upper case, blanks trimmed): 0 for any name not listed.
qint16 EdicionDeEmpresa(const QString& companyName);
// The edition of an installation record: the one its company name selects, else the code the
// record holds (a code outside 0..32767 is no edition: 0).
qint16 Edicion(const QString& companyName, qint64 stored);
// The largest edition code a record can hold.
inline constexpr int kEdicionMaxima = 32767;

// An edition a new company may be given: its code and, where known, the customer it was made for.
struct EdicionOfrecida {
    int codigo;
    QString cliente;
};
// Every edition the program has rules for, the standard product first, then by code.
const QList<EdicionOfrecida>& Ediciones();
// True for a code of that list.
bool EdicionConocida(int codigo);
// Module flag n (1-based) of a flags text: "S" at character n.
bool Modulo(const QString& flags, int n);

// Reads the row on the company connection (or the one given). False when the table has no
// row or the read failed (reported); the fields are then cleared.
bool Leer();
bool Leer(nConnection& c);
// Forgets the open company's record (no company open).
void Limpiar();

} // namespace Insta
