#pragma once
// The work of the punch-file windows (text import and USB import), without the windows: read a
// punch file, stage its pieces, place every staged punch, and merge the text files of a folder.
#include "engine/clsChecadas.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>
#include <functional>

class HE_ImportaChecadas {
public:
    struct Resultado {
        bool ok = false;     // the file was read and its punches placed
        long registros = 0;  // staged rows placed (or offered to the placement)
        long empleados = 0;  // changes of employee number among them
        long lineasMalas = 0;
        QStringList malas;   // "Línea N: cause: text" of each line that is not a punch record
        long anteriores = 0; // lines dated before the first date asked for, passed over
        QDate desde;         // that date
        long colocadas = 0;  // punches placed on their working day
        long comidas = 0;    // canteen punches stored as meals (they are not placed)
        QMap<QString, long> rechazos; // punches refused, by reason
        long rechazadas() const;
    };

    explicit HE_ImportaChecadas(Globales::LogBox* log) : m_log(log) {}

    // Text import: .txt/.uni records, .csv lines (first line a header). With reprocesar, after
    // the user agrees, the punches placed from desde on of the employees in the file are cleared
    // first; the raw punch log is kept and its punches accepted again. Each employee's clearing
    // and placement are one transaction, so a stopped or failed reprocess leaves every employee
    // as he was or done, and running it again finishes it. A stop (alAvanzar false) gives ok false.
    Resultado importaTexto(const QString& archivo, bool reprocesar, const QDate& desde, bool bioStar, bool soloExterno);
    // USB import: every line to the USB parser (or the comma-separated VORDA layout). A line the
    // parser refuses is counted and named in the log and in the result; one dated before desde
    // is passed over and counted.
    Resultado importaUSB(const QString& archivo, const QString& cctoDepto, const QDate& desde, bool comedor, bool vorda);
    // Writes every .txt file of the folder, in name order, into "UnionTotalChecadas-ddMMyy.uni"
    // there. False with a message when the folder cannot be read or the file written.
    static bool unirArchivos(const QString& carpeta, QString& nombre);
    // The closing message of an import: "Proceso terminado.", the punches placed and refused
    // with the reasons, the lines that were not imported and those passed over for their date.
    static QString textoFinal(const Resultado& r);

    clsChecadas& procesador() { return m_chk; }
    // Called between rows so that a window stays responsive; false asks to stop.
    std::function<bool()> alAvanzar;
    // Told after each staged row offered to the placement: records and employees so far.
    std::function<void(long registros, long empleados)> alContar;

    ~HE_ImportaChecadas() { m_chk.LimpiaEtapa(); }

private:
    struct Fila {
        long emp;
        QDateTime t;
        int es;
        QString cc;
    };
    bool leeEtapa(std::vector<Fila>& filas);
    Resultado coloca();
    Resultado colocaReproceso(const QDate& desde);
    long empleadoDe(long numero, bool porTarjeta);
    bool limpiaDesde(long empleado, const QDate& desde);
    void error(long linea, const QString& texto, Resultado& r,
               const QString& motivo = QStringLiteral("registro no válido"));
    void totales(const Resultado& r);
    // Counts what became of a staged row offered to the placement.
    void cuenta(const Fila& f, bool reproceso, Resultado& r);

    Globales::LogBox* m_log = nullptr;
    clsChecadas m_chk;
    bool m_reproceso = false; // punches already in the raw log are placed again
};
