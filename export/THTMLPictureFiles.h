#pragma once
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class TOutputGuard;

// The picture files of one export run, written beside the document and named after its
// stem, the record number and the picture's place among its row's picture columns (see
// THTMLText::AppendPictureNameEnd).
//
// A run may write a file per record, so a file costs as little as the guard allows: its
// creation, one write and its close. The directory is opened at the first picture and
// every file is made in it by name, so no path is walked again per file and the files
// all land in the one directory the guard was asked about. With a guard, a file is first created
// only if its name is free: a file new on the disk cannot be one the dataset reads,
// unless it bears the name of one that is not there yet, which the guard gives once for
// the directory. A name that is taken (an earlier export's picture, a link) is checked
// by the guard in full before the file is written over.
class THTMLPictureFiles {
public:
  THTMLPictureFiles() = default;
  ~THTMLPictureFiles();
  THTMLPictureFiles(const THTMLPictureFiles&) = delete;
  THTMLPictureFiles& operator=(const THTMLPictureFiles&) = delete;

  // A run's start: files go to `directoryPath` (ending in "/"; empty for the working
  // directory) and are named after `stem`. `guard`, if not null, outlives the run.
  void Start(const QString& directoryPath, const QString& stem, const TOutputGuard* guard);
  // Writes the picture of the record's `ordinal`-th picture column (from 1), replacing
  // any file of its name; gives the file's name as a relative URL (reserved and non-ASCII
  // characters percent-encoded), valid until the next call. Raises the guard's error and
  // the file errors of THTMLOutput.
  std::string_view Write(long long recordNumber, int ordinal, const char* data, size_t size);
  // Lets go of the directory (also done by the next Start and on destruction).
  void Close();

private:
  // The directory, opened at the first call; learns the guard's names for it then.
  int Directory();
  // The current file's whole path, as messages and the guard take it.
  QString Path() const;
  // Whether the current name may be created afresh without the guard's full check.
  bool MayCreateFresh() const;

  QString m_directoryPath;
  const TOutputGuard* m_guard = nullptr;
  int m_directory = -1;
  bool m_knowsNewNames = false;  // the guard's names for the directory were taken
  // Names (as the file system spells them) that are protected files not there yet.
  std::vector<QByteArray> m_newProtectedNames;
  std::string m_name;  // the stem's bytes, then the current file's name end
  size_t m_stemSize = 0;
  std::string m_url;   // the stem percent-encoded, then the current file's name end
  size_t m_urlStemSize = 0;
};
