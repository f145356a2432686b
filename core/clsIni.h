#pragma once
// The company menu file (Kronvale.MNU in the data folder): one section per company with its
// group, server kind, location, database and credentials. Entries are numbered from 1.
// The credentials are sealed with the installation key in the file and plain in memory.
#include <QList>
#include <QString>
#include <QStringList>

class clsIni {
public:
    enum Campo {
        Nombre = 0,
        Grupo = 1,
        Servidor = 2,   // 0 PostgreSQL server, 1 SQLite file
        Ubicacion = 3,  // server (host[:port]) or folder
        BaseDatos = 4,  // SQLite file path or PostgreSQL database name
        Usuario = 5,
        Clave = 6,
        Red = 7,
        Consolidar = 8,
        Inicio = 9,
        NumCampos = 10
    };
    static constexpr int kMaxEmpresas = 99;

    // The default file: Kronvale.MNU in the data folder.
    static QString archivo();

    // Reads the file (a missing file gives an empty menu); false when it cannot be read.
    bool ReadFile(const QString& path = QString());
    // Writes the file; false (with error()) when it cannot be written. Nothing is half-written.
    bool SaveFile();
    int Count() const { return int(m_rows.size()); }
    // Index of the company of that name (case-insensitive, blanks trimmed), 0 when none.
    int Find(const QString& name) const;
    // Index of the entry whose database is the given one, 0 when none.
    int dbFind(const QString& database) const;
    // Removes the entries of a database; how many went.
    int dbDelete(const QString& database);
    // Removes entry i.
    bool Delete(int index);
    QString Data(int index, int field) const;
    void setData(int index, int field, const QString& value);
    // Appends an entry; its index, or 0 when the menu is full (99) or the name is blank or taken.
    int Add(const QString& name, const QString& group, int serverKind, const QString& location,
            const QString& database, const QString& user, const QString& password, bool network = false,
            bool consolidate = false, const QString& start = QString());
    const QString& error() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    QList<QStringList> m_rows;
    QString m_path;
    QString m_error;
};
