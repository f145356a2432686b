#pragma once
// The .CRE print-format file: one printed item (an ID card) laid out as a header, an option line
// and one record per line. Also the tables that give a line's code its meaning.
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::personnel::formato {

struct Variable {
    int codigo = 0;
    int tipo = 0;     // capture type: 0 plain, 1 text, 2 date, 4 options, 8 picture, 9 comment
    QString etiqueta; // as shown in the designer (padded where the list pads it)
    QStringList opciones;
};

// Variables in the designer's list order.
const QList<Variable>& variables();
const Variable* variable(int codigo);
// Command text for 100..113, empty otherwise.
QString textoComando(int codigo);
// Date masks 1..13 exactly as stored.
const QStringList& mascarasFecha();
// 5 for a command (above 99), the variable's type, or -1 for an unknown code.
int tipoCaptura(int codigo);
// Identification of a code: its label (1-99), command text (100-113) or nothing.
QString nombreParametro(int codigo);
// Option texts of a type-4 variable, untrimmed; an empty last one is kept.
QStringList opcionesDe(int codigo);

// The integer value of a text's leading number (blanks skipped, stops at the first other character).
int valor(const QString& texto);
double valorDecimal(const QString& texto);

// One grid line; 0 in Op/Ini/Long shows as an empty cell.
struct Linea {
    int id = 0;
    QString identificacion;
    int op = 0, ini = 0, lon = 0;
    QString mascarilla;
    bool operator==(const Linea&) const = default;
};

struct Opciones {
    bool reporte = false; // false: receipts
    bool confirmar = false, octavos = false, compacta = false, copia = false, horizontal = false;
    int recibosPagina = 0;
    int tipo = 0, cantidad = 0, copias = 0; // read only: the designer always writes zeros
    QString descripcion;
    bool operator==(const Opciones&) const = default;
};

struct Formato {
    Opciones opciones;
    QList<Linea> lineas;
};

// Picture placement (the Mascarilla of codes 21 and 22), centimetres.
struct Colocacion {
    double arriba = 0, izquierda = 0, ancho = 0, alto = 0;
    bool distorsion = false;
    QString ruta; // code 22 only
    QString texto() const;
    static Colocacion lee(const QString& mascarilla);
};

// Font description (the Mascarilla of command 112).
struct Fuente {
    QString nombre;
    int tamano = 0;
    bool negrita = false;
    QString texto() const;
    static Fuente lee(const QString& mascarilla);
};

inline constexpr const char* kEncabezado = ".FORMATO Paylorn 2002w";
inline constexpr int kMaxRegistrosImpresion = 500;

// Names are typed by the user and become file names: letters, digits, blank, '-' and '_' only.
bool nombreValido(const QString& nombre);
// <data folder>/<name>.CRE, or empty for an unsafe name.
QString rutaFormato(const QString& nombre, const QString& carpeta = QString());
// Every *.CRE name in the folder, cut before its first '.'.
QStringList listaFormatos(const QString& carpeta = QString());

QString lineaOpciones(const Opciones& o);
Opciones leeOpciones(const QString& linea);
// A line's record; `lineas` is rewritten where writing changes the grid (line ends of 0 become 1).
QString registro(const Linea& l);
Linea leeRegistro(const QString& r);
// The whole file's bytes (Latin-1, CR LF); a run of line ends is merged into one record.
QByteArray bytesFormato(Formato& f);

enum class Lectura { Ok, NombreInvalido, NoExiste, EncabezadoInvalido, DemasiadasLineas, Error };
// Reads a file; limite > 0 refuses a format with more line records (the card printing's 500).
Lectura leeArchivo(const QString& ruta, Formato& f, int limite = 0);
Lectura leeFormato(const QString& nombre, Formato& f, const QString& carpeta = QString());

enum class Escritura { Escrito, Eliminado, NoEliminado, NombreInvalido, Error };
// Writes the format; one without lines deletes its file.
Escritura escribeFormato(const QString& nombre, Formato& f, const QString& carpeta = QString());

} // namespace kv::personnel::formato
