#pragma once
// Printing employee ID cards from a .CRE card layout: the layout as the printing reads it, the
// interpreter that turns the layout lines into printer calls for a row of cards side by side, and
// the run that selects the employees, logs every card and raises the employees' card folio.
#include "personnel/FormatoCre.h"

#include <QDate>
#include <QList>
#include <QString>

class sPrinter;

namespace kv::personnel {

// A card layout: the page set-up of its option line and its layout lines.
struct PlantillaCredencial {
    bool octavos = false;   // 8 lines per inch, else 6
    bool compacta = false;  // 17 characters per inch, else 10
    int anchoCredencial = 0; // the shift, in characters, from one card to the next on a row
    int porRenglon = 1;      // cards side by side, 1 to 5
    int copias = 0;          // each row is printed this many times (at least once)
    bool horizontal = false;
    QList<formato::Linea> lineas;
};

// Reads a layout file: a bad header, a missing file or more than 500 lines are refused.
formato::Lectura leePlantilla(const QString& ruta, PlantillaCredencial& p);

// One card: the employee's data the layout codes print.
struct DatosCredencial {
    long ntrab = 0;
    QString nnom; // "PATERNO/MATERNO/NOMBRES"
    QString nafil, puesto, rfc, curp;
    int turno = 0;
    long tarjeta = 0; // the card number printed (NNTAR, or NNTAR + 1)
    QDate feca, empfeca, fecant;
    QString disp[5];
    long ccto = 0, depto = 0;
    QString cctoNombre, deptoNombre;
    int consecutivo = 0; // running number of the card in the run
    bool conAdicionales = false;
    QString abenn[5];
    QString apob, acalle, numero, acol, acodp, municipio;
    int estado = 0;
};

// What the interpreter needs besides the cards.
struct AmbienteCredencial {
    QString carpetaPrograma; // where pictures without a folder are looked for
    QString carpetaFotos;    // the employees' photo folder; empty: no photos
    int batchCam = 0, digitosEmpleado = 0, digitosTarjeta = 0;
    QDate hoy = QDate::currentDate();
};

class InterpreteCredencial {
public:
    InterpreteCredencial(sPrinter& p, const PlantillaCredencial& plantilla, const AmbienteCredencial& ambiente)
        : m_p(p), m_plantilla(plantilla), m_amb(ambiente)
    {
    }
    // Prints a row of cards (at most the layout's cards per row), as many times as its copies.
    void imprimeRenglon(const QList<DatosCredencial>& tarjetas);

    // The picture file of a code 21 or 22 line for a card.
    QString archivoImagen(const formato::Linea& l, const DatosCredencial& d) const;

private:
    void aplica(const formato::Linea& l, const DatosCredencial& d, int tarjeta);
    sPrinter& m_p;
    const PlantillaCredencial& m_plantilla;
    AmbienteCredencial m_amb;
};

// The card-printing run.
class ImpresionCredenciales {
public:
    enum Motivo { Reposicion = 1, Pruebas = 2 };
    enum Orden { Numerico = 0, Departamental = 1, Alfabetico = 2 };
    enum Resultado {
        Impreso,
        SinFormato,       // no layout chosen
        FormatoNoExiste,
        FormatoInvalido,  // bad header, too many lines, unsafe name or unreadable
        SinEmpleado,      // one card and no employee number
        EmpleadoNoPermitido,
        SeleccionInvalida,
        SinEmpleados,
        Fallo             // a statement failed and was not retried
    };

    struct Opciones {
        int motivo = Reposicion;
        int indiceFormato = 0; // list index of the layout box; below 1: none chosen
        QString formato;       // the layout's name, without extension
        bool varias = false;
        QString empleado;      // one card: the employee box's text
        QString empleados, cctos, deptos; // several cards: selection texts, written back cleaned
        bool vigentes = false;
        int orden = Numerico;
        QString carpeta;       // where the layouts are; empty: the program's data folder
        QString carpetaFotos;  // the photo folder; empty: no photos
    };

    // Runs one print; messages as the window shows them. The document is handed to the printer.
    Resultado imprimir(Opciones& o);
    int impresas() const { return m_impresas; }
    // The moment the audit row of a card is written: now, to the whole second.
    static QDateTime momento();

private:
    bool registra(const DatosCredencial& d, int motivo, bool incremento);
    int m_impresas = 0;
};

} // namespace kv::personnel
