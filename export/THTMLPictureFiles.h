#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTemporaryDir;
class TOutputGuard;

// The picture files of one export run, written beside the document and named after its
// stem, the record number and the picture's place among its row's picture columns (see
// THTMLText::AppendPictureNameEnd).
//
// A run's pictures are written into a hidden temporary folder beside the document and
// take their names only when the run is complete (Commit), so a failed or stopped run
// leaves the pictures of an earlier one as they were; its own go with the folder.
//
// A run may write a file per record, so a file costs as little as the guard allows: its
// creation, one write, its close and its rename. The directory is opened at the first
// picture and every file is made and renamed in it by name, so no path is walked again
// per file and the files all land in the one directory the guard was asked about. With
// a guard, a name that is free needs no further check: a file new on the disk cannot be
// one the dataset reads, unless it bears the name of one that is not there yet, which
// the guard gives once for the directory. A name that is taken (an earlier export's
// picture, a link) is checked by the guard in full when the picture is written.
class THTMLPictureFiles {
public:
  THTMLPictureFiles();
  ~THTMLPictureFiles();
  THTMLPictureFiles(const THTMLPictureFiles&) = delete;
  THTMLPictureFiles& operator=(const THTMLPictureFiles&) = delete;

  // A run's start: files go to `directoryPath` (ending in "/"; empty for the working
  // directory) and are named after `stem`. `guard`, if not null, outlives the run.
  // `link`, already a URL's text, goes before each file's name in the URL Write gives
  // (empty: the name alone, for pictures beside the document).
  void Start(const QString& directoryPath, const QString& stem, const TOutputGuard* guard,
             const QString& link = QString());
  // Writes the picture of the record's `ordinal`-th picture column (from 1), to take its
  // name at Commit(); gives the file's name as a relative URL (reserved and non-ASCII
  // characters percent-encoded) after the run's link, valid until the next call. Raises the guard's
  // error, the file errors of THTMLOutput, and "Cannot create file <path>" for a folder of that
  // name.
  std::string_view Write(long long recordNumber, int ordinal, const char* data, size_t size);
  // The run is complete: every picture written takes its name, replacing what had it (a
  // link of that name is written through, as opening the name does).
  void Commit();
  // Throws away the pictures not committed and lets go of the directory (also done by
  // the next Start and on destruction).
  void Close();

private:
  // The directory, opened at the first call; learns the guard's names for it then.
  int Directory();
  // The temporary folder in it, made at the first call.
  int Staging();
  // The current file's whole path, as messages and the guard take it.
  QString Path() const;
  // Whether the current name may be created afresh without the guard's full check.
  bool MayCreateFresh() const;

  QString m_directoryPath;
  const TOutputGuard* m_guard = nullptr;
  int m_directory = -1;
  std::unique_ptr<QTemporaryDir> m_staging;
  int m_stagingDirectory = -1;
  std::vector<std::string> m_written;  // names in the temporary folder, in writing order
  bool m_knowsNewNames = false;        // the guard's names for the directory were taken
  // Names (as the file system spells them) that are protected files not there yet.
  std::vector<QByteArray> m_newProtectedNames;
  std::string m_name;  // the stem's bytes, then the current file's name end
  size_t m_stemSize = 0;
  std::string m_url;  // the stem percent-encoded, then the current file's name end
  size_t m_urlStemSize = 0;
};
