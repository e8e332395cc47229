// A CEA-608 decoder for one 608 data channel (CC1-CC4, Text1-Text4) that also speaks
// CEA-708: each decoded 608 event is first handled by the 608 decoder and then expressed
// as CEA-708 window, pen and text commands, each queued as one service block of the
// channel's service number. Pop-on captions are loaded into an invisible window and shown
// by swapping windows at End Of Caption; roll-up and paint-on captions go into a visible
// window; a text channel uses one large window.
#ifndef ZUKCC_KDR7CAPTIONTRANSLATORCHANNEL608TO708_H
#define ZUKCC_KDR7CAPTIONTRANSLATORCHANNEL608TO708_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "kdr7caption708serviceblockqueue.h"
#include "kdr7caption708window.h"
#include "kdr7captiondecodechannel608.h"
#include "kdr7captionencoder708.h"
#include "system/refptr.h"

class CKDR7CaptionTranslatorChannel608to708;
typedef ZUKRefPtr<CKDR7CaptionTranslatorChannel608to708> CKDR7CaptionTranslatorChannel608to708Ptr;

class CKDR7CaptionTranslatorChannel608to708 : public CKDR7CaptionDecodeChannel608 {
 public:
  static constexpr int kNumWindows = 8;
  static constexpr int kTextWindow = 2;

  // One CEA-708 window as this channel uses it.
  struct WindowStatus {
    bool defined = false;
    bool dirty = false;
    CC708WindowParms parms;
    CC708WindowAttr attr;
    CC708PenAttr penAttr;
    CC708PenColor penColor;
    CC708PenLocation penLocation;
  };

  static bool Create(CKDR7CaptionTranslatorChannel608to708Ptr& outChannel);
  CKDR7CaptionTranslatorChannel608to708();
  ~CKDR7CaptionTranslatorChannel608to708() override;

  // Window records to the pop-on defaults, queue flushed, block builder reset.
  void Reset() override;
  bool SetChannel(KDR7Line21Channel channel) override;
  uint64_t SetLogMask(uint64_t mask) override;

  // --- 608 handlers: the 608 work, then the 708 commands of the event ---
  bool Parse608CharacterData(uint8_t byte1, uint8_t byte2, std::string& debugText) override;
  bool Parse608TabOffsetCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) override;
  bool Parse608CharacterSetCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) override;
  bool Parse608AttributeCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) override;
  bool Parse608PACCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) override;
  bool Parse608MidRowCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) override;
  bool Parse608SpecialCharacter(uint8_t byte1, uint8_t byte2, std::string& debugText) override;
  bool DoBackspace() override;
  bool DoDeleteToEndOfRow() override;
  bool DoRollUpCaption(uint16_t rows) override;
  bool DoFlashOn() override;
  bool DoTextRestart() override;
  bool DoResumeTextDisplay() override;
  bool DoEraseDisplayedMemory() override;
  bool DoCarriageReturn() override;
  bool DoEraseNonDisplayedMemory() override;
  bool DoEndOfCaption() override;

  // --- settings ---
  // Kept only for 0-63.
  virtual void Set708ServiceNumber(int serviceNumber);
  virtual int Get708ServiceNumber() const;
  virtual void Set708TranslateEnable(bool enable);
  virtual bool Get708TranslateEnable() const;

  // --- windows ---
  virtual bool Init608CCWindowStatus(int window, KDR7Line21Mode mode);
  virtual bool Init608CCWindowParms(CC708WindowParms& parms, KDR7Line21Mode mode) const;
  virtual bool Init608CCWindowAttributes(CC708WindowAttr& attr, KDR7Line21Mode mode) const;
  virtual bool Init608CCPenAttributes(CC708PenAttr& attr, KDR7Line21Mode mode) const;
  virtual bool Init608CCPenColor(CC708PenColor& color, KDR7Line21Mode mode) const;
  virtual bool Init608CCPenLocation(CC708PenLocation& location, KDR7Line21Mode mode) const;
  virtual bool DeleteWindow(int window);
  virtual bool IsWindowDefined(int window) const;
  virtual bool IsWindowDirty(int window) const;
  // The window the mode writes into (0: the current mode), set up when needed.
  virtual bool GetCurrentEditWindowID(int* outWindow, KDR7Line21Mode mode, bool* outIsNew);
  virtual int GetCurrentModeWindowID();

  // --- queue ---
  virtual bool GetNextServiceBlockInfoFromQueue(size_t& blockSize, size_t& dataSize, int& serviceNumber,
                                                bool& extended) const;
  virtual size_t GetNextServiceBlockFromQueue(uint8_t* out);
  virtual size_t GetNextServiceBlockDataFromQueue(uint8_t* out);

  // --- pen state from the 608 screen ---
  virtual bool GetCurrentPenLocation(CC708PenLocation& location, int window) const;
  virtual int GetWindowRowOffset(int window) const;
  virtual bool GetCurrentPenColor(CC708PenColor& color);
  virtual bool GetCurrentPenAttributes(CC708PenAttr& attr);

  // --- one command per service block ---
  virtual bool QueueServiceBlock_CharacterData(int service, uint8_t code);
  virtual bool QueueServiceBlock_TwoByteData(int service, uint8_t code1, uint8_t code2);
  virtual bool QueueServiceBlock_SetCurrentWindow(int service, int window);
  virtual bool QueueServiceBlock_DefineWindow(int service, int window, const CC708WindowParms& parms);
  virtual bool QueueServiceBlock_ClearWindows(int service, uint8_t windowMap);
  virtual bool QueueServiceBlock_DeleteWindows(int service, uint8_t windowMap);
  virtual bool QueueServiceBlock_DisplayWindows(int service, uint8_t windowMap);
  virtual bool QueueServiceBlock_HideWindows(int service, uint8_t windowMap);
  virtual bool QueueServiceBlock_ToggleWindows(int service, uint8_t windowMap);
  virtual bool QueueServiceBlock_SetWindowAttributes(int service, const CC708WindowAttr& attr);
  virtual bool QueueServiceBlock_SetPenAttributes(int service, const CC708PenAttr& attr);
  virtual bool QueueServiceBlock_SetPenColor(int service, const CC708PenColor& color);
  virtual bool QueueServiceBlock_SetPenLocation(int service, const CC708PenLocation& location);
  virtual bool QueueServiceBlock_Delay(int service, uint8_t tenths);
  virtual bool QueueServiceBlock_DelayCancel(int service);
  virtual bool QueueServiceBlock_Reset(int service);

  // The 708 code of a 608 basic character; secondCode 0 for a one-byte code (else 0x10 first).
  static bool Convert608CharacterTo708(uint8_t c608, uint8_t& code, uint8_t& secondCode);
  // The 708 code of a 608 special or extended character (two-byte results: 0x10, secondCode).
  static bool Convert608SpecialCharacterTo708(uint8_t byte1, uint8_t byte2, uint8_t& code, uint8_t& secondCode);

  const WindowStatus& GetWindowStatus(int window) const { return mWindows[uint32_t(window) % kNumWindows]; }
  int GetDisplayedPopOnWindow() const { return mDisplayedPopOnWindow; }
  int GetPopOnEditWindow() const { return mPopOnEditWindow; }
  int GetLastPopOnWindow() const { return mLastPopOnWindow; }
  const CKDR7Caption708ServiceBlockQueue& GetQueue() const { return mQueue; }

 private:
  CKDR7CaptionTranslatorChannel608to708(const CKDR7CaptionTranslatorChannel608to708&) = delete;
  CKDR7CaptionTranslatorChannel608to708& operator=(const CKDR7CaptionTranslatorChannel608to708&) = delete;

  // Builds one block with `make` writing at the given position and queues it.
  template <typename Make>
  bool QueueBlock(int service, Make make);
  bool SetUp(int window, KDR7Line21Mode mode);
  bool ValidWindow(int window) const { return uint32_t(window) < uint32_t(kNumWindows); }
  bool Defined(int window) const { return ValidWindow(window) && mWindows[window].defined; }
  void MarkDirty(int window) {
    if (Defined(window)) mWindows[window].dirty = true;
  }
  // Pen attributes, colour and location of the cursor into a window's record.
  void PenUpdate(int window);
  bool QueuePenCommands(int window);
  // Text Restart / Resume Text Display.
  bool RestartTextWindow(bool clear, bool baseResult);
  bool PopOnOrPaintOnPAC(KDR7Line21Mode mode, bool baseResult);
  // The 708 pen of a 608 cell's attributes.
  void PenAttributesOf(const KDR7Line21Attributes& a, CC708PenAttr& attr) const;
  void PenColorOf(const KDR7Line21Attributes& a, CC708PenColor& color) const;
  // Queues the 708 character of a 608 screen cell.
  bool Queue608Cell(uint32_t codePoint);
  // Writes the window's rows again from the 608 memory it shows (after a Clear Windows).
  void RedrawWindowText(int window);

  int32_t mServiceNumber;
  int32_t mDisplayedPopOnWindow;
  int32_t mPopOnEditWindow;
  int32_t mRollUpWindow;
  int32_t mPaintOnWindow;
  int32_t mTextWindow;
  int32_t mLastPopOnWindow;
  bool mTranslateEnable;
  WindowStatus mWindows[kNumWindows];
  CKDR7CaptionEncoder708Ptr mBlockBuilder;
  CKDR7Caption708ServiceBlockQueue mQueue;
};

#endif  // ZUKCC_KDR7CAPTIONTRANSLATORCHANNEL608TO708_H
