// One CEA-708 caption service on the receiving side: its eight windows, the window that
// commands address, its service information and a local queue of service blocks. It
// measures and carries out 708 commands, and splits a received service block into single
// commands, each queued as a service block of its own.
#ifndef ZUKCC_KDR7CAPTION708SERVICE_H
#define ZUKCC_KDR7CAPTION708SERVICE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kdr7caption708serviceblockqueue.h"
#include "kdr7caption708serviceinfo.h"
#include "kdr7caption708window.h"
#include "kdr7captionlogconfig.h"

class CKDR7Caption708Service : public CKDR7CaptionLogConfig {
 public:
  static constexpr int kNumWindows = 8;
  // The five-bit size field of a service block: no command may be longer.
  static constexpr size_t kMaxCommandSize = 31;

  CKDR7Caption708Service();
  ~CKDR7Caption708Service() override;

  // Sets the mask of the service, its windows and its queue; returns the queue's previous mask.
  uint64_t SetLogMask(uint64_t mask) override;

  virtual void InitService(int serviceNumber);
  virtual bool SetServiceInfo(const KDR7_CC708ServiceInfo& info);
  // Cuts the data bytes of one received block into commands, each queued as a block of this
  // service; false at a command that is cut short, whose size cannot be told or that is longer
  // than a block can carry (the commands before it stay queued).
  virtual bool ParseInputServiceBlockToLocalQueue(const uint8_t* data, size_t count);
  // Size of the command at data[0]; 0 when it cannot be told from the bytes available.
  virtual size_t GetCommandSize(const uint8_t* data, size_t available) const;
  // Carries out one command; its size, or 0 when it cannot be told or is not all there.
  virtual size_t Parse708Command(const uint8_t* data, size_t available);
  // Writes the command's text form to the debug log instead (see kdr7caption708commanddump).
  virtual size_t DebugParse708Command(const uint8_t* data, size_t available) const;

  virtual bool SetCurrentWindow(int windowID);
  virtual bool ClearWindows(uint8_t windowMap);
  virtual bool DeleteWindows(uint8_t windowMap);
  virtual bool DisplayWindows(uint8_t windowMap);
  virtual bool HideWindows(uint8_t windowMap);
  virtual bool ToggleWindows(uint8_t windowMap);
  virtual bool DefineWindow(int windowID, const CC708WindowParms& parms);
  virtual bool SetWindowAttributes(const CC708WindowAttr& attr);
  virtual void SetPenAttributes(const CC708PenAttr& attr);
  virtual void SetPenColor(const CC708PenColor& color);
  virtual void SetPenLocation(const CC708PenLocation& location);
  virtual void Delay(int tenths);
  virtual void DelayCancel();
  virtual void Reset();
  virtual void AddCharacter(uint8_t character, CC708CodeGroup group);
  virtual void DoETX();
  virtual void DoBS();
  virtual void DoFF();
  virtual void DoCR();
  virtual void DoHCR();

  virtual bool PeekNextServiceBlockInfo(size_t& blockSize, size_t& dataSize, int& serviceNumber,
                                        bool& extended) const;
  virtual size_t PopServiceBlock(std::vector<uint8_t>& out);
  virtual size_t PopServiceBlockData(std::vector<uint8_t>& out);
  virtual size_t PopServiceBlock(uint8_t* out);
  virtual size_t PopServiceBlockData(uint8_t* out);

  // The command's text form (what DebugParse708Command logs); 0 as Parse708Command.
  virtual size_t Describe708Command(const uint8_t* data, size_t available, std::string& text) const;

  int GetServiceNumber() const { return mServiceInfo.captionSvcNumber; }
  int GetCurrentWindow() const { return mCurrentWindow; }
  const KDR7_CC708ServiceInfo& GetServiceInfo() const { return mServiceInfo; }
  const CKDR7Caption708Window& GetWindow(int index) const { return mWindows[uint32_t(index) % kNumWindows]; }
  const CKDR7Caption708ServiceBlockQueue& GetLocalQueue() const { return mLocalQueue; }

 private:
  CKDR7Caption708Window* Current() {
    return uint32_t(mCurrentWindow) < uint32_t(kNumWindows) ? &mWindows[mCurrentWindow] : nullptr;
  }

  CKDR7Caption708Window mWindows[kNumWindows];
  KDR7_CC708ServiceInfo mServiceInfo;
  CKDR7Caption708ServiceBlockQueue mLocalQueue;
  int32_t mCurrentWindow;
};

#endif  // ZUKCC_KDR7CAPTION708SERVICE_H
