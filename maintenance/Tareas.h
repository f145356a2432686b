#pragma once
// The tasks file Tareas.tsk: the scheduled backups and e-mailed reports an outside scheduler runs.
// The task administrator is its only writer; it reads the whole file into memory, changes entries
// and writes the whole file back (Windows-1252, CR LF).
#include <QList>
#include <QString>
#include <QVariant>

namespace kv::maintenance {

// One section of the file.
struct TareaRegistro {
    qint16 id = 0;    // position of the section when the file was read; never written
    qint16 iTipo = 0; // 0 company section, 1 backup task, 2 report task
    QString Nombre, Empresa, Database, Provider, Tarea, Libre1, Libre2, Reporte, RutaRespaldo, Formato, Email,
        Asunto, Mensaje, Filtros, Valores, Orden, Desglose;
};

class taskIni {
public:
    static constexpr int kMaxTareas = 99;
    enum Tipo : qint16 { TipoEmpresa = 0, TipoRespaldo = 1, TipoReporte = 2 };

    // The program's one list.
    static taskIni& compartido();

    // Empties the list, remembers the path for saving and reads the file. False when it could not
    // be opened or read (the open routine has warned); the entries read so far stay.
    bool ReadFile(const QString& sFile);
    // Writes the whole list to sFile, or to the path last read when empty. False on a file error,
    // whose text is then in ultimoError().
    bool SaveFileTask(const QString& sFile = QString());
    // Appends an entry with the fields of its kind; its position, or -1 when the list is full.
    qint16 AddTask(qint16 iTipo, const QString& sNombre, const QString& sCompany, const QString& sDatabase,
                   const QString& sProvider, const QString& sTarea, const QString& sRespaldo, const QString& sFormato,
                   const QString& sDesglose, const QString& sAsunto, const QString& sMensaje, const QString& sEmail,
                   const QString& sReporte, const QString& sValores, const QString& sFiltros, const QString& sOrden);
    // Overwrites the fifteen texts of the entry Find gives for vEmpresa; false when none.
    bool UpdateTask(const QVariant& vEmpresa, const QString& sNombre, const QString& sCompany,
                    const QString& sDatabase, const QString& sProvider, const QString& sTarea,
                    const QString& sRespaldo, const QString& sFormato, const QString& sDesglose,
                    const QString& sAsunto, const QString& sMensaje, const QString& sEmail, const QString& sReporte,
                    const QString& sValores, const QString& sFiltros, const QString& sOrden);
    bool DeleteTask(int lTarea);
    // A number is taken as a position (unchecked); a text is the first entry whose Empresa matches
    // it regardless of case, -1 when none.
    qint16 Find(const QVariant& vEmpresa) const;
    // Field iData (0 id, 1 kind, 2 Nombre, 3 Empresa, 4 Database, 5 Tarea, 6 Provider, 7-8 spare,
    // 9 RutaRespaldo, 10 Reporte, 11 Formato, 12 Email, 13 Asunto, 14 Mensaje, 15 Filtros,
    // 16 Valores, 17 Orden, 18 Desglose) of the entry Find gives; empty otherwise.
    QVariant Data(const QVariant& vEmpresa, int iData) const;
    qint16 Count() const { return m_iKey; }
    // The entries of the file past the 99th that the last ReadFile left out.
    int Descartadas() const { return m_descartadas; }

    const QString& ultimoError() const { return m_error; }
    const QString& archivo() const { return m_archivo; }

    qint16 m_iKey = 0;

private:
    int m_descartadas = 0;
    const TareaRegistro* registro(const QVariant& vEmpresa) const;

    QList<TareaRegistro> m_lista;
    QString m_archivo;
    QString m_error;
};

// A value as it is written: a line break becomes "\n" (a carriage return "\r", a backslash "\\"),
// so every key keeps to one line; leeValorTarea undoes it.
QString escribeValorTarea(const QString& valor);
QString leeValorTarea(const QString& valor);

} // namespace kv::maintenance
