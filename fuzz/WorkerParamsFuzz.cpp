// The per-fetch record under any sequence of writes, reads, rewinds and clears, with texts and
// bodies of any bytes: every read gives what a plain list of fields says it must.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "web/WorkerParams.h"

namespace zembrin {
namespace {

using fuzz::Check;

// The record as the fetch's two sides understand it.
struct Model {
  std::vector<Bytes> fields;
  std::size_t position = 0;

  void Write(Bytes field) {
    fields.resize(position);
    fields.push_back(std::move(field));
    ++position;
  }
  Bytes Read() { return position < fields.size() ? fields[position++] : Bytes(); }
};

Text UpToZero(const Bytes& bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

void Step(FuzzedDataProvider& input, WorkerParams& record, Model& model) {
  switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0: {
      const Bytes text = input.ConsumeRandomLengthString(64);
      record.WriteText(text);
      model.Write(UpToZero(text));
      break;
    }
    case 1: {
      Bytes body = input.ConsumeRandomLengthString(4096);
      model.Write(body);
      record.WriteBytes(std::move(body));
      break;
    }
    case 2:
      Check(record.ReadText() == UpToZero(model.Read()), "a text reads back up to its zero");
      break;
    case 3:
      Check(record.ReadBytes() == model.Read(), "bytes read back unchanged");
      break;
    case 4:
      record.Rewind();
      model.position = 0;
      break;
    default:
      record.Clear();
      model = Model();
      break;
  }
  Check(record.AtEnd() == (model.position >= model.fields.size()), "AtEnd");
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  zembrin::WorkerParams record;
  zembrin::Model model;
  while (input.remaining_bytes() > 0) zembrin::Step(input, record, model);
  return 0;
}
